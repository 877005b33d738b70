#include <vector>

#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/Font.h"
#include "platform/coregraphics/PaintSource.h"
#include "platform/framework/Guarded.h"

using coregraphics::Context;
using framework::guarded;

namespace {

// The characters of valid UTF-8; the bytes as Latin-1 characters for anything else.
std::vector<unsigned long> charactersOf(const unsigned char* bytes, size_t length) {
    std::vector<unsigned long> characters;
    for (size_t i = 0; i < length;) {
        unsigned char lead = bytes[i];
        size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
        if (extra == 4 || (extra > 0 && i + extra >= length)) return {bytes, bytes + length};
        unsigned long character = extra == 0 ? lead : lead & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return {bytes, bytes + length};
            character = (character << 6) | (bytes[i + k] & 0x3F);
        }
        characters.push_back(character);
        i += extra + 1;
    }
    return characters;
}

}  // namespace

extern "C" {

// Glyphs sit on the text matrix's baseline from the text position, which moves on by their advances.
void CGContextShowText(CGContextRef c, const char* string, size_t length) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context || !string) return;
        coregraphics::GState& state = context->State();
        const auto* font = coregraphics::stateOf<coregraphics::Font>(state.font.get());
        const CGAffineTransform& m = state.textMatrix;
        // Cairo would refuse a text space without an inverse for good, so such text draws and advances nothing.
        if (!font || state.fontSize == 0 || m.a * m.d - m.b * m.c == 0) return;
        std::vector<cairo_glyph_t> glyphs;
        for (unsigned long character : charactersOf(reinterpret_cast<const unsigned char*>(string), length))
            glyphs.push_back({font->GlyphFor(character), 0, 0});
        double advance = 0;
        context->Draw([&](cairo_t* cairo) {
            if (!context->UseUserSpace(cairo)) return;
            cairo_matrix_t text{m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_transform(cairo, &text);
            cairo_set_font_face(cairo, font->CairoFace());
            cairo_matrix_t size;
            cairo_matrix_init_scale(&size, state.fontSize, -state.fontSize);  // glyphs are drawn y-down
            cairo_set_font_matrix(cairo, &size);
            for (cairo_glyph_t& glyph : glyphs) {
                cairo_text_extents_t extents;
                glyph.x = advance;
                cairo_glyph_extents(cairo, &glyph, 1, &extents);
                advance += extents.x_advance;
            }
            if (coregraphics::setPaintSource(*context, cairo, state.fill)) cairo_show_glyphs(cairo, glyphs.data(), int(glyphs.size()));
        });
        state.textMatrix.tx += state.textMatrix.a * advance;
        state.textMatrix.ty += state.textMatrix.b * advance;
    });
}

}  // extern "C"
