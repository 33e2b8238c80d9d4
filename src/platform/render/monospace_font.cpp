// The fixed monospace face of every rendering. DejaVu Sans Mono is installed with the project's
// packages; it is read from its file directly so that the same glyphs are drawn whatever else
// the machine has, and fontconfig is only asked when the file is missing.

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/renderer.h"

namespace platform {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The FreeType objects behind a cairo face, released by cairo when it drops the face's last
// reference (cairo may keep the face in its caches after we let it go).
struct FreeTypeFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

const cairo_user_data_key_t kFreeTypeKey{};

void release_free_type(void* data) {
  auto* font = static_cast<FreeTypeFont*>(data);
  FT_Done_Face(font->face);
  FT_Done_FreeType(font->library);
  delete font;
}

cairo_font_face_t* face_from_file(const char* path) {
  auto* font = new FreeTypeFont;
  if (FT_Init_FreeType(&font->library) != 0) {
    delete font;
    return nullptr;
  }
  if (FT_New_Face(font->library, path, 0, &font->face) != 0) {
    FT_Done_FreeType(font->library);
    delete font;
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(font->face, 0);
  if (cairo_font_face_set_user_data(face, &kFreeTypeKey, font, release_free_type) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    release_free_type(font);
    return nullptr;
  }
  return face;
}

// Our reference to the face, held for the run.
class MonospaceFace {
 public:
  MonospaceFace() : face_(face_from_file(kFontFile)), from_file_(face_ != nullptr) {
    if (face_ == nullptr)
      face_ = cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                         CAIRO_FONT_WEIGHT_NORMAL);
  }
  ~MonospaceFace() { cairo_font_face_destroy(face_); }
  MonospaceFace(const MonospaceFace&) = delete;
  MonospaceFace& operator=(const MonospaceFace&) = delete;

  cairo_font_face_t* face() const { return face_; }
  bool from_file() const { return from_file_; }

 private:
  cairo_font_face_t* face_;
  bool from_file_;
};

const MonospaceFace& monospace() {
  static const MonospaceFace instance;
  return instance;
}

}  // namespace

cairo_font_face_t* monospace_font_face() {
  return monospace().face();
}

bool monospace_font_is_file() {
  return monospace().from_file();
}

}  // namespace platform
