// Parentheses only group: a statement with redundant parentheses gives exactly what the
// statement without them gives, at any depth and after any operator or function.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/message_line.h"
#include "interp_fixture.h"

namespace vexa::test {
namespace {

using ParenthesesTest = InterpTest;

TEST_F(ParenthesesTest, RedundantPairsGiveTheValueWorkedOutByHand) {
  workspace.c.re.fill(0.25);
  const std::pair<const char*, double> cases[] = {
      {"A=((3))", 3.0},
      {"A=(((3)))+1", 4.0},
      {"A=2*((3))+5", 11.0},
      {"A=2-((3))-4", -5.0},
      {"A=((2))-((3))", -1.0},
      {"A=12/((3))/2", 2.0},
      {"A=2**((3))", 8.0},
      {"A=((2))**3+1", 9.0},
      {"A=2**((2))+1", 5.0},
      {"A=SQRT((16))+1", 5.0},
      {"A=SQRT(((16)))*2", 8.0},
      {"A=ABS((2))+(C)", 2.25},
      {"A=ABS(((2)))+((C))", 2.25},
      {"A=((2+3))*4", 20.0},
      {"A=(((2+3)))*((4))", 20.0},
      {"A=2*((3+4))-((1))", 13.0},
      {"A=((1))+((2))*((3))", 7.0},
      {"A=((8)) CONV ((DEL0))", 8.0},
      {"A=((8)) CORR ((DEL0))+1", 9.0},
      {"A=LN((1))+((2))", 2.0},
      {"A=TEN((2))", 100.0},
      {"A=((TEN 2))-1", 99.0},
      {"A=((2))*((((3))))", 6.0},
      {"A=((2))*(((C)))/((C))", 2.0},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    const Outcome outcome = run(line);
    ASSERT_FALSE(outcome.aborted) << outcome.message;
    for (int i : {0, 1, 127, 128, 255}) EXPECT_EQ(workspace.a.re[i], expected) << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Random statements. An expression tree is printed twice: with only the parentheses that the
// language's precedence needs (worked out here, independently of the checker), and with extra
// pairs wrapped at random around operands and whole sub-expressions. Both must leave the same
// arrays, flags, messages and outcome.

/// Binding strength of a printed expression, weakest first.
enum Level { kAdditive, kMultiplicative, kFunction, kPower, kAtom };

struct Node {
  std::string text;  // operator, function or operand
  Level level;
  std::unique_ptr<Node> left, right;  // binary: both; function: right; power: left
};

constexpr const char* kOperands[] = {"A", "B", "C", "2", "0.5", "SINX", "GAUSS", "DEL0", "NOISE"};
constexpr const char* kFunctions[] = {"FT",     "IFT",    "ABS",  "SQRT",  "DERIV",
                                      "INTEG",  "SMOOTH", "CONJ", "TRUNC", "SHIFT",
                                      "MIRROR", "AMP",    "RE",   "EXP"};
constexpr const char* kAdditiveOps[] = {"+", "-"};
constexpr const char* kMultiplicativeOps[] = {"*", "/", "CONV", "CORR"};
constexpr const char* kExponents[] = {"2", "3"};

template <std::size_t N>
const char* pick(std::mt19937& random, const char* const (&from)[N]) {
  return from[random() % N];
}

std::unique_ptr<Node> random_tree(std::mt19937& random, int depth) {
  auto node = std::make_unique<Node>();
  const unsigned kind = depth == 0 ? 0 : random() % 5;
  switch (kind) {
    case 0:
      node->text = pick(random, kOperands);
      node->level = kAtom;
      break;
    case 1:
      node->text = pick(random, kAdditiveOps);
      node->level = kAdditive;
      node->left = random_tree(random, depth - 1);
      node->right = random_tree(random, depth - 1);
      break;
    case 2:
      node->text = pick(random, kMultiplicativeOps);
      node->level = kMultiplicative;
      node->left = random_tree(random, depth - 1);
      node->right = random_tree(random, depth - 1);
      break;
    case 3:
      node->text = pick(random, kFunctions);
      node->level = kFunction;
      node->right = random_tree(random, depth - 1);
      break;
    default:
      node->text = pick(random, kExponents);
      node->level = kPower;
      node->left = random_tree(random, depth - 1);
      break;
  }
  return node;
}

/// Prints a tree; extra is the chance in 100 of a redundant pair around each part.
class Printer {
 public:
  Printer(std::mt19937& random, unsigned extra) : random_(random), extra_(extra) {}

  std::string print(const Node& node) { return wrap(bare(node)); }

 private:
  std::string wrap(std::string text) {
    while (extra_ != 0 && random_() % 100 < extra_) text = "(" + text + ")";
    return text;
  }
  /// The child printed, in the parentheses the precedence needs when it binds less than need.
  std::string child(const Node& node, bool parenthesised) {
    return parenthesised ? wrap("(" + bare(node) + ")") : print(node);
  }
  std::string bare(const Node& node) {
    switch (node.level) {
      case kAtom:
        return node.text;
      case kAdditive:  // left to right: the right operand of a sum groups if it is a sum
        return child(*node.left, false) + node.text +
               child(*node.right, node.right->level <= kAdditive);
      case kMultiplicative: {
        const bool words = node.text.size() > 1;  // CONV and CORR need blanks around them
        const std::string op = words ? " " + node.text + " " : node.text;
        return child(*node.left, node.left->level < kMultiplicative) + op +
               child(*node.right, node.right->level <= kMultiplicative);
      }
      case kFunction:  // a function takes the operand right after it, a power binding tighter
        return node.text + child_after_word(*node.right, node.right->level < kFunction);
      case kPower:  // the exponent must be a literal: the base groups unless it is an operand
        return child(*node.left, node.left->level != kAtom) + "**" + node.text;
    }
    return "";
  }
  std::string child_after_word(const Node& node, bool parenthesised) {
    const std::string text = child(node, parenthesised);
    return text.front() == '(' ? text : " " + text;
  }

  std::mt19937& random_;
  unsigned extra_;
};

/// What a statement leaves behind.
struct Result {
  Outcome outcome;
  std::vector<std::string> messages;
  SignalArray a, b, c;
  std::int16_t complex_flag;
  char plot_target[2];
};

std::vector<std::string>& drawn_messages() {
  static std::vector<std::string> lines;
  return lines;
}

void record_message(const char* line, int length) {
  drawn_messages().emplace_back(line, length);
}

bool same_bits(const SignalArray& x, const SignalArray& y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

class RandomParentheses : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    previous_ = replace_message_line_drawer(record_message);
  }
  void TearDown() override {
    replace_message_line_drawer(previous_);
    InterpTest::TearDown();
  }

  static Result evaluate(const std::string& line) {
    for (int i = 0; i < kPoints; ++i) {
      workspace.a.re[i] = std::sin(i * 0.05) * 3.0;
      workspace.a.im[i] = 0.0;
      workspace.b.re[i] = 1.0 + i % 7;
      workspace.b.im[i] = i % 3 == 0 ? 0.5 : 0.0;
      workspace.c.re[i] = std::cos(i * 0.3) - 0.25;
      workspace.c.im[i] = 0.0;
    }
    workspace.complex_flag = 0;
    workspace.plot_target[0] = workspace.plot_target[1] = 0;
    drawn_messages().clear();
    Result result;
    result.outcome = run(line);
    result.messages = drawn_messages();
    result.a = workspace.a;
    result.b = workspace.b;
    result.c = workspace.c;
    result.complex_flag = workspace.complex_flag;
    std::memcpy(result.plot_target, workspace.plot_target, 2);
    return result;
  }

 private:
  MessageLineDrawer previous_ = nullptr;
};

TEST_F(RandomParentheses, ExtraPairsChangeNothing) {
  std::mt19937 random(20261225);
  const char* const targets[] = {"A=", "B=", "C=", ""};
  int compared = 0;
  int completed = 0;
  while (compared < 1500) {
    const std::unique_ptr<Node> tree = random_tree(random, 1 + random() % 4);
    const std::string target = pick(random, targets);
    const std::string plain = target + Printer(random, 0).print(*tree);
    const std::string extra = target + Printer(random, 30).print(*tree);
    // Both must fit the statement buffer and the token list whole.
    if (extra.size() >= sizeof workspace.statement_buffer || extra.size() > 90) continue;
    if (plain == extra) continue;
    ++compared;
    SCOPED_TRACE(plain + "  vs  " + extra);
    const Result p = evaluate(plain);
    const Result e = evaluate(extra);
    ASSERT_EQ(p.outcome.aborted, e.outcome.aborted);
    ASSERT_EQ(p.outcome.message, e.outcome.message);
    ASSERT_EQ(p.outcome.beep, e.outcome.beep);
    ASSERT_EQ(p.messages, e.messages);
    ASSERT_TRUE(same_bits(p.a, e.a) && same_bits(p.b, e.b) && same_bits(p.c, e.c));
    ASSERT_EQ(p.complex_flag, e.complex_flag);
    ASSERT_EQ(std::string(p.plot_target, 2), std::string(e.plot_target, 2));
    completed += !p.outcome.aborted;
  }
  // Most statements must run to their end for the comparison to mean much.
  EXPECT_GT(completed, 750);
}

}  // namespace
}  // namespace vexa::test
