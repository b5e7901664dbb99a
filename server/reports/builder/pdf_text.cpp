/*
 * Sets text with pango on one cairo context. The constructor builds a context at 72 dpi, one
 * reusable layout and the four font descriptions. Texto puts font, width, alignment and text on
 * that layout, returns its height and draws it on request; Largura measures one unwrapped line.
 * Every call overwrites the layout's settings, so nothing carries over between texts.
 */
#include "server/reports/builder/pdf_text.h"

#include <algorithm>

namespace {

// Indexed by the Fonte value, so the order must follow Corpo, Negrito, Empresa, Titulo.
constexpr const char* kFontes[] = {"DejaVu Sans 8", "DejaVu Sans Bold 8", "DejaVu Sans Bold 10",
                                   "DejaVu Sans Bold 12"};

PangoAlignment Pango(Alinhamento a) {
    switch (a) {
        case Alinhamento::Direita:
            return PANGO_ALIGN_RIGHT;
        case Alinhamento::Centro:
            return PANGO_ALIGN_CENTER;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// A cairo tag attribute value in single quotes: the quote and the backslash escaped.
std::string Citado(const std::string& texto) {
    // Example: a'b becomes 'a\'b'.
    std::string citado = "'";
    for (const char c : texto) {
        if (c == '\'' || c == '\\') {
            citado += '\\';
        }
        citado += c;
    }
    return citado + "'";
}

}  // namespace

TextoPdf::TextoPdf(cairo_t* cr) : cr_(cr) {
    contexto_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Points on the page are the document's units: a font of 8 points is 8 units high.
    pango_cairo_context_set_resolution(contexto_, 72);
    pango_context_set_round_glyph_positions(contexto_, FALSE);
    pango_cairo_update_context(cr_, contexto_);
    layout_ = pango_layout_new(contexto_);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
    for (size_t i = 0; i < std::size(kFontes); ++i) {
        // The descriptions are freed in the destructor, together with the layout and context.
        fontes_[i] = pango_font_description_from_string(kFontes[i]);
    }
}

TextoPdf::~TextoPdf() {
    for (PangoFontDescription* f : fontes_) {
        pango_font_description_free(f);
    }
    g_object_unref(layout_);
    g_object_unref(contexto_);
}

double TextoPdf::Texto(const std::string& texto, Fonte fonte, double x, double y, double largura,
                       Alinhamento alinhamento, bool desenha, const std::string& link) {
    pango_layout_set_font_description(layout_, fontes_[static_cast<int>(fonte)]);
    // At least one point, because pango takes a negative width as no limit, which would stop
    // wrapping.
    pango_layout_set_width(layout_, static_cast<int>(std::max(largura, 1.0) * PANGO_SCALE));
    pango_layout_set_alignment(layout_, Pango(alinhamento));
    pango_layout_set_text(layout_, texto.data(), static_cast<int>(texto.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout_, &w, &h);
    // Empty texts are measured but never drawn.
    if (desenha && !texto.empty()) {
        if (!link.empty()) {
            // The tag encloses only this text's drawing, so the link covers just its area.
            cairo_tag_begin(cr_, CAIRO_TAG_LINK, ("uri=" + Citado(link)).c_str());
        }
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, layout_);
        if (!link.empty()) {
            cairo_tag_end(cr_, CAIRO_TAG_LINK);
        }
    }
    // Pango sizes are in PANGO_SCALE units, and dividing gives points.
    return static_cast<double>(h) / PANGO_SCALE;
}

double TextoPdf::Largura(const std::string& texto, Fonte fonte) {
    pango_layout_set_font_description(layout_, fontes_[static_cast<int>(fonte)]);
    // -1 removes the width limit, so the text stays on one line.
    pango_layout_set_width(layout_, -1);
    pango_layout_set_text(layout_, texto.data(), static_cast<int>(texto.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout_, &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
}
