/*
 * Opens a face through FreeType, settles its variation values and hands it to cairo, whose font
 * face then owns it. The axes are read first, because setting the caller's values and reading the
 * face's own both need their count. Glyph lookups go to that same FreeType face.
 */
#include "platform/coregraphics/Font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_MULTIPLE_MASTERS_H

namespace coregraphics {

namespace {

// Cairo tells keys apart by address, so what this one holds does not matter.
const cairo_user_data_key_t kFreeTypeFaceKey{};

void closeFace(void* face) { fonts::FaceCloser{}(static_cast<FT_Face>(face)); }

std::vector<VariationAxis> axesOf(FT_Face face) {
    std::vector<VariationAxis> axes;
    FT_MM_Var* master = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &master) != 0) return axes;
    for (FT_UInt i = 0; i < master->num_axis; ++i) {
        const FT_Var_Axis& axis = master->axis[i];
        // FreeType's numbers are 16.16 fixed point: 26214400 / 65536.0 is 400. The name is copied
        // because FreeType's block is freed below.
        axes.push_back({axis.name ? axis.name : "", axis.minimum / 65536.0, axis.maximum / 65536.0, axis.def / 65536.0});
    }
    FT_Done_MM_Var(face->glyph->library, master);
    return axes;
}

}  // namespace

Font::Font(const fonts::Face& face, std::vector<double> values) : face_(face), values_(std::move(values)) {
    fonts::FreeTypeFace opened = fonts::OpenFace(face);
    axes_ = axesOf(opened.get());
    std::vector<FT_Fixed> coordinates(axes_.size());
    // The caller's values count only when there is one for each axis; otherwise values_ is
    // refilled from the face's coordinates.
    if (!axes_.empty() && values_.size() == axes_.size()) {
        for (std::size_t i = 0; i < axes_.size(); ++i) coordinates[i] = FT_Fixed(values_[i] * 65536.0);
        FT_Set_Var_Design_Coordinates(opened.get(), FT_UInt(coordinates.size()), coordinates.data());
    } else if (!axes_.empty()) {
        FT_Get_Var_Design_Coordinates(opened.get(), FT_UInt(coordinates.size()), coordinates.data());
        values_.clear();
        for (FT_Fixed value : coordinates) values_.push_back(value / 65536.0);
    }
    const char* format = FT_Get_Font_Format(opened.get());
    format_ = format ? format : "";
    ft_ = opened.release();
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(ft_, 0);
    if (cairo_font_face_set_user_data(cairoFace_, &kFreeTypeFaceKey, ft_, closeFace) != CAIRO_STATUS_SUCCESS)
        closeFace(ft_);  // cairo could not take it: the face goes now, and cairo's face stays in error
}

Font::~Font() { cairo_font_face_destroy(cairoFace_); }

unsigned Font::GlyphFor(unsigned long character) const { return FT_Get_Char_Index(ft_, character); }

}  // namespace coregraphics
