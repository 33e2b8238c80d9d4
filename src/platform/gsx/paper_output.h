#pragma once
// The printer's page and the plotter's preview: a picture drawn by the renderer, black on white,
// onto a cairo PDF or SVG surface whose bytes go into an output file.

#include "platform/gsx/output_file.h"
#include "platform/render/picture.h"

namespace platform {

/// The size of a drawn picture in points (1/72 inch) and where it lies on its page.
struct PaperLayout {
  double page_width;
  double page_height;
  double left;  ///< of the picture on the page
  double top;
  double width;  ///< of the picture
  double height;
};

/// The printer page: A4 landscape, the picture 10 x 7.5 inches (the screen's 4:3) in its middle.
inline constexpr PaperLayout kPrinterPage{841.89, 595.28, 60.945, 27.64, 720.0, 540.0};

/// The plot preview: the plotter's area at its true size, 257.5 x 191.25 mm, with a margin of a
/// point all round, so that the strokes along its edges are drawn whole.
inline constexpr PaperLayout kPlotPreview{731.92, 544.13, 1.0, 1.0, 729.92, 542.13};

/// Draws the picture as a one-page PDF into file; false when it could not be written.
bool write_pdf(const Picture& picture, const TextMetrics& metrics, OutputFile& file);

/// Draws the picture as an SVG image into file; false when it could not be written.
bool write_svg(const Picture& picture, const TextMetrics& metrics, OutputFile& file);

}  // namespace platform
