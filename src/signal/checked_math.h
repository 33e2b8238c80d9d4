#pragma once
// The mathematical functions the operations call, each detecting its error conditions and
// reporting them through math_error_hook, which abandons the statement.

namespace vexa {

/// sin(x).
double checked_sin(double x);
/// cos(x).
double checked_cos(double x);
/// atan(x).
double checked_atan(double x);
/// pow(x, y).
double checked_pow(double x, double y);
/// log(x), natural.
double checked_log(double x);
/// log10(x).
double checked_log10(double x);
/// exp(x).
double checked_exp(double x);
/// sqrt(x).
double checked_sqrt(double x);

}  // namespace vexa
