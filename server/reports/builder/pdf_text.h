// Text set with pango on a cairo page: wrapped inside a given width (at word boundaries, or
// inside a word when one word is wider), aligned, never ellipsized. One object per document; its
// layouts are reused for every text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "server/reports/builder/report_model.h"

enum class Fonte { Corpo, Negrito, Empresa, Titulo };

class TextoPdf {
  public:
    explicit TextoPdf(cairo_t* cr);
    ~TextoPdf();
    TextoPdf(const TextoPdf&) = delete;
    TextoPdf& operator=(const TextoPdf&) = delete;

    // The height of the text set in `largura` points; draws it at (x, y) when `desenha`. A
    // non-empty `link` makes the drawn text a link to that address.
    double Texto(const std::string& texto, Fonte fonte, double x, double y, double largura,
                 Alinhamento alinhamento, bool desenha, const std::string& link = {});

    // The width of the text on one line, in points.
    double Largura(const std::string& texto, Fonte fonte);

  private:
    cairo_t* cr_;
    PangoContext* contexto_;
    PangoLayout* layout_;
    PangoFontDescription* fontes_[4];
};
