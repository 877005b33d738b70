#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/QuartzObject.h"
#include "platform/fonts/FaceFacts.h"

namespace coregraphics {

// One variation axis of a face, its values in design units.
struct VariationAxis {
    std::string name;
    double minimum, maximum, defaultValue;
};

// A face of the font index opened through FreeType, at one set of variation values, and cairo's font face
// over it, which closes the FreeType face when cairo lets it go.
class Font : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGFont";

    // Raises std::runtime_error when FreeType cannot open the face; values empty keeps the face's defaults.
    Font(const fonts::Face& face, std::vector<double> values);
    ~Font() override;

    const fonts::Face& Face() const { return face_; }
    const std::vector<VariationAxis>& Axes() const { return axes_; }
    const std::vector<double>& Values() const { return values_; }
    // FreeType's name of the outline format: "TrueType", "CFF", "Type 1" …
    const std::string& Format() const { return format_; }
    cairo_font_face_t* CairoFace() const { return cairoFace_; }
    // The glyph the face's character map gives the character; 0 for none.
    unsigned GlyphFor(unsigned long character) const;

private:
    fonts::Face face_;
    std::vector<VariationAxis> axes_;
    std::vector<double> values_;
    std::string format_;
    FT_Face ft_;  // owned by cairoFace_
    cairo_font_face_t* cairoFace_;
};

}  // namespace coregraphics
