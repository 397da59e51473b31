// A cairo drawing whose output is kept in memory: a PDF or SVG document
// of pages of one size, with a pango layout for its text. The one home of
// making and finishing such a surface, for the printout renderer, the
// label sheets and the charts.
#pragma once
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace rw::printing {

enum class VectorFormat { pdf, svg };

class VectorSurface {
 public:
  VectorSurface(VectorFormat format, double width, double height, const std::string& title = {});
  ~VectorSurface();
  VectorSurface(const VectorSurface&) = delete;
  VectorSurface& operator=(const VectorSurface&) = delete;

  cairo_t* cr() const { return cr_; }
  PangoLayout* layout() const { return layout_; }

  // Ends the document. True with bytes() whole; false with problem() the
  // reason (cairo's words), and no bytes.
  bool finish();
  std::string& bytes() { return bytes_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string bytes_, problem_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
};

}  // namespace rw::printing
