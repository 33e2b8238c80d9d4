#pragma once
// The printer's page and the plotter's preview in the browser edition, which has no cairo: the
// same pictures written out directly as vector files, a one-page PDF (A4 landscape) and an SVG
// image, laid out as the native part lays them (platform/gsx/paper_output.h). Lines are black,
// half a point wide, through the points the native renderer places; fills and the box behind
// each text are white; text is in a monospace face, each character centred in its cell. The PDF
// uses the standard Courier font, which every reader has, so nothing is embedded.

#include <string>

#include "platform/gsx/paper_output.h"
#include "platform/render/picture.h"

namespace platform {

/// The picture as the bytes of a one-page PDF laid out as layout says.
std::string pdf_page(const Picture& picture, const TextMetrics& metrics, const PaperLayout& layout);

/// The picture as the text of an SVG image laid out as layout says.
std::string svg_page(const Picture& picture, const TextMetrics& metrics, const PaperLayout& layout);

}  // namespace platform
