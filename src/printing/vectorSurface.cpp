/*
 * Collects a cairo PDF or SVG document in a string. The constructor stacks surface, context and
 * layout; finish takes them down in reverse and checks the result, and the destructor releases
 * whatever is left.
 */
#include "printing/vectorSurface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

namespace rw::printing {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

VectorSurface::VectorSurface(VectorFormat format, double width, double height, const std::string& title) {
  if (format == VectorFormat::pdf) {
    // cairo keeps the address of bytes_ and writes through it until the surface is finished, so
    // the object must not move.
    surface_ = cairo_pdf_surface_create_for_stream(appendBytes, &bytes_, width, height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "ROOTWEAVE");
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  } else {
    surface_ = cairo_svg_surface_create_for_stream(appendBytes, &bytes_, width, height);
  }
  cr_ = cairo_create(surface_);
  layout_ = pango_cairo_create_layout(cr_);
}

VectorSurface::~VectorSurface() {
  if (layout_) g_object_unref(layout_);
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Call it once, after the last drawing: it gives up the context and the layout.
bool VectorSurface::finish() {
  g_object_unref(layout_);
  layout_ = nullptr;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  // Read after finishing, which can still write and fail, and before the surface is released.
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status == CAIRO_STATUS_SUCCESS) return true;
  bytes_.clear();
  problem_ = cairo_status_to_string(status);
  return false;
}

}  // namespace rw::printing
