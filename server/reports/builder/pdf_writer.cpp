/*
 * Writes a report as a PDF through cairo and pango onto a file descriptor. GravaPdf creates a PDF
 * surface whose output goes to a SaidaArquivo, then a DocumentoPdf makes two passes over the
 * spooled lines. Paginas measures every line without drawing to find the page breaks, so the page
 * count is known before any header prints "Página n de m". Desenha then draws headers and lines at
 * those breaks. Both passes rewind the spool and get heights from the same functions, so they
 * agree on every break.
 */
#include "server/reports/builder/pdf_writer.h"

#include <cairo-pdf.h>

#include <memory>

#include "server/reports/builder/cell_text.h"
#include "server/reports/builder/drill_command.h"
#include "server/reports/builder/file_output.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/pdf_geometry.h"
#include "server/reports/builder/pdf_text.h"
#include "server/reports/builder/report_rows.h"

namespace {

// Room inside a column on each side, above and below a line, between header rows.
constexpr double kFolga = 3.5;
constexpr double kEspacoVertical = 1.2;
constexpr double kEspacoCabecalho = 3;
// Height of a space line and of a rule line, and the stroke width of rules, all in points.
constexpr double kAlturaEspaco = 6;
constexpr double kAlturaRegua = 5;
constexpr double kEspessura = 0.5;

// Cairo's write callback hands each chunk to SaidaArquivo and reports a write error once it has
// failed, which puts the surface in an error state that GravaPdf checks.
cairo_status_t EscreveNoArquivo(void* saida, const unsigned char* dados, unsigned int tamanho) {
    auto* arquivo = static_cast<SaidaArquivo*>(saida);
    arquivo->Escreve(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    return arquivo->Falhou() ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

class DocumentoPdf {
  public:
    // The same geometry GravaPdf used for the page size, computed from the same model.
    DocumentoPdf(cairo_t* cr, const ConteudoRelatorio& conteudo)
        : cr_(cr), conteudo_(conteudo), g_(CalculaGeometria(conteudo.modelo)), texto_(cr) {}

    // Where each page starts (a line index), the first page at line 0.
    HRESULT Paginas(SpoolLinhas& linhas, std::vector<uint64_t>* inicios);
    HRESULT Desenha(SpoolLinhas& linhas, const std::vector<uint64_t>& inicios);

  private:
    double Cabecalho(size_t pagina, size_t paginas, bool desenha);
    double Linha(const LinhaRelatorio& linha, double y, bool desenha);
    double Colunas(const LinhaRelatorio& linha, double y, bool desenha);
    void Regua(double y, double espessura);
    // A money text of a right-aligned value column: the amount ends at the same place in every
    // line, and a sign written after it ("+", "-", "D", "C") stands in a slot of its own at the
    // column's right edge, so that the decimal commas line up whatever the sign.
    double Valor(const std::string& texto, double x, double y, double largura, bool desenha);
    // The width of the sign's slot.
    double SlotSinal();
    static bool ColunaDeValor(const ColunaModelo& coluna) {
        return coluna.tipo == TipoColuna::Valor && coluna.alinhamento == Alinhamento::Direita;
    }

    cairo_t* cr_;
    const ConteudoRelatorio& conteudo_;
    GeometriaPagina g_;
    TextoPdf texto_;
    double slotSinal_ = 0;
};

void DocumentoPdf::Regua(double y, double espessura) {
    cairo_set_line_width(cr_, espessura);
    cairo_move_to(cr_, g_.esquerda, y);
    cairo_line_to(cr_, g_.esquerda + g_.larguraUtil, y);
    cairo_stroke(cr_);
}

double DocumentoPdf::Cabecalho(size_t pagina, size_t paginas, bool desenha) {
    const CabecalhoRelatorio& c = conteudo_.cabecalho;
    const double x = g_.esquerda;
    const double w = g_.larguraUtil;
    const double metade = w / 2;
    double y = g_.topo;
    // The company name gets three quarters of the width and the emission text the right quarter;
    // with the 538.6-point portrait width that is 403.9 and 134.6.
    const double empresa = texto_.Texto(c.empresa, Fonte::Empresa, x, y, w - metade / 2,
                                        Alinhamento::Esquerda, desenha);
    texto_.Texto(c.emissao, Fonte::Corpo, x + w - metade / 2, y, metade / 2, Alinhamento::Direita,
                 desenha);
    y += empresa + kEspacoVertical;
    // The page number sits on the second row, in the same right quarter, beside the title.
    const std::string numero =
        "Página " + std::to_string(pagina + 1) + " de " + std::to_string(paginas);
    texto_.Texto(numero, Fonte::Corpo, x + w - metade / 2, y, metade / 2, Alinhamento::Direita,
                 desenha);
    y += texto_.Texto(c.titulo, Fonte::Titulo, x, y, w - metade / 2, Alinhamento::Esquerda,
                      desenha) +
         kEspacoVertical;
    // The period and the additional header take room only when set.
    for (const std::string* linha : {&c.periodo, &c.adicional}) {
        if (!linha->empty()) {
            y += texto_.Texto(*linha, Fonte::Corpo, x, y, w, Alinhamento::Esquerda, desenha) +
                 kEspacoVertical;
        }
    }
    y += kEspacoCabecalho;
    if (desenha) {
        Regua(y, kEspessura);
    }
    y += kEspacoVertical;
    double titulos = 0;
    for (size_t i = 0; i < conteudo_.modelo.colunas.size(); ++i) {
        const ColunaModelo& coluna = conteudo_.modelo.colunas[i];
        // Over a value column the title ends where the amounts end, before the sign's slot.
        const double slot = ColunaDeValor(coluna) ? SlotSinal() : 0;
        // The title row is as high as the tallest column title.
        titulos = std::max(
            titulos, texto_.Texto(TextoUtf8(coluna.titulo), Fonte::Negrito, g_.x[i] + kFolga, y,
                                  g_.larguras[i] - 2 * kFolga - slot, coluna.alinhamento, desenha));
    }
    y += titulos + kEspacoVertical;
    if (desenha) {
        Regua(y, kEspessura);
    }
    // The returned y is where the body starts.
    return y + kEspacoCabecalho;
}

double DocumentoPdf::Colunas(const LinhaRelatorio& linha, double y, bool desenha) {
    const auto& colunas = conteudo_.modelo.colunas;
    double altura = 0;
    // Cells beyond the model's columns are ignored, and empty cells draw nothing.
    for (size_t i = 0; i < colunas.size() && i < linha.celulas.size(); ++i) {
        const CelulaRelatorio& celula = linha.celulas[i];
        const std::string texto = TextoDaCelula(celula);
        if (texto.empty()) {
            continue;
        }
        // A title stretches over the empty columns after it.
        double largura = g_.larguras[i];
        const bool titulo = CelulaTitulo(celula);
        // Example: a title in column 0 with columns 1 and 2 empty or missing spans all three
        // widths, stopping at the first column that has text.
        for (size_t j = i + 1; titulo && j < colunas.size(); ++j) {
            if (j < linha.celulas.size() && !TextoDaCelula(linha.celulas[j]).empty()) {
                break;
            }
            largura += g_.larguras[j];
        }
        const std::string comando = ComandoDaCelula(conteudo_, i, texto);
        const std::string link = comando.empty() ? std::string() : LinkDoComando(comando);
        // Titles are set bold and left-aligned even in a value column; other cells of a value
        // column go through Valor.
        if (!titulo && ColunaDeValor(colunas[i])) {
            altura = std::max(altura, Valor(texto, g_.x[i], y + kEspacoVertical, largura, desenha));
            continue;
        }
        altura = std::max(
            altura,
            texto_.Texto(texto, titulo ? Fonte::Negrito : Fonte::Corpo, g_.x[i] + kFolga,
                         y + kEspacoVertical, largura - 2 * kFolga,
                         titulo ? Alinhamento::Esquerda : colunas[i].alinhamento, desenha, link));
    }
    // The row is as high as its tallest cell, plus room above and below.
    return altura + 2 * kEspacoVertical;
}

double DocumentoPdf::SlotSinal() {
    // 0 means not measured yet; the slot is measured once per document in the body font.
    if (slotSinal_ == 0) {
        slotSinal_ = texto_.Largura(" D", Fonte::Corpo);
    }
    return slotSinal_;
}

double DocumentoPdf::Valor(const std::string& texto, double x, double y, double largura,
                           bool desenha) {
    // A text that is not a money text is drawn whole, right-aligned before the slot.
    const auto moeda = DivideSinal(texto);
    const std::string valor = moeda ? std::string(moeda->valor) : texto;
    // Example: a 100-point column leaves 100 - 7 - slot points for the amount, and never less than
    // 1.
    const double numero = std::max(largura - 2 * kFolga - SlotSinal(), 1.0);
    const double altura =
        texto_.Texto(valor, Fonte::Corpo, x + kFolga, y, numero, Alinhamento::Direita, desenha);
    if (moeda && moeda->sinal != '\0') {
        // slotSinal_ is already set by the SlotSinal call above.
        texto_.Texto(std::string(1, moeda->sinal), Fonte::Corpo, x + kFolga + numero, y, slotSinal_,
                     Alinhamento::Centro, desenha);
    }
    return altura;
}

double DocumentoPdf::Linha(const LinhaRelatorio& linha, double y, bool desenha) {
    switch (linha.tipo) {
        case TipoLinha::Texto:
            return texto_.Texto(TextoUtf8(linha.texto), Fonte::Corpo, g_.esquerda + kFolga,
                                y + kEspacoVertical, g_.larguraUtil - 2 * kFolga,
                                Alinhamento::Esquerda, desenha) +
                   2 * kEspacoVertical;
        case TipoLinha::Especial:
            // A separator is one rule halfway down the 5-point line, and the double rule is two
            // rules 2 points apart; neither is stroked when only measuring.
            if (desenha && linha.codigo == kLinhaSeparadora) {
                Regua(y + kAlturaRegua / 2, kEspessura);
            } else if (desenha && linha.codigo == kLinhaDupla) {
                Regua(y + kAlturaRegua / 2 - 1, kEspessura);
                Regua(y + kAlturaRegua / 2 + 1, kEspessura);
            }
            return linha.codigo == kLinhaEspaco       ? kAlturaEspaco
                   : linha.codigo == kLinhaNovaPagina ? 0
                                                      : kAlturaRegua;
        default:
            return Colunas(linha, y, desenha);
    }
}

HRESULT DocumentoPdf::Paginas(SpoolLinhas& linhas, std::vector<uint64_t>* inicios) {
    // The body top is measured with a placeholder page count, so the header is taken to be the
    // same height on every page.
    const double corpo = Cabecalho(0, 1, false);
    inicios->assign(1, 0);
    HRESULT hr = linhas.Inicio();
    LinhaRelatorio linha;
    double y = corpo;
    bool quebra = false;
    for (uint64_t i = 0; hr == S_OK && (hr = linhas.Le(&linha)) == S_OK; ++i) {
        const double altura = Linha(linha, y, false);
        if (y > corpo && (quebra || y + altura > g_.base)) {
            inicios->push_back(i);
            y = corpo;
        }
        // Set after the check, so the marker takes effect on the following line.
        quebra = linha.tipo == TipoLinha::Especial && linha.codigo == kLinhaNovaPagina;
        y += altura;
    }
    // Le ends the loop with a non-S_OK code, and only a failure is passed on.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT DocumentoPdf::Desenha(SpoolLinhas& linhas, const std::vector<uint64_t>& inicios) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    size_t pagina = 0;
    double y = Cabecalho(pagina, inicios.size(), true);
    HRESULT hr = linhas.Inicio();
    LinhaRelatorio linha;
    for (uint64_t i = 0; hr == S_OK && (hr = linhas.Le(&linha)) == S_OK; ++i) {
        // inicios[0] is 0 and the first header is drawn before the loop, so only the later starts
        // turn the page.
        if (pagina + 1 < inicios.size() && inicios[pagina + 1] == i) {
            cairo_show_page(cr_);
            ++pagina;
            y = Cabecalho(pagina, inicios.size(), true);
        }
        y += Linha(linha, y, true);
    }
    // Closes the last page, even when there were no lines.
    cairo_show_page(cr_);
    return FAILED(hr) ? hr : S_OK;
}

}  // namespace

HRESULT GravaPdf(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas) {
    SaidaArquivo saida(fd);
    // Page size for the surface; DocumentoPdf derives the same geometry on its own.
    const GeometriaPagina g = CalculaGeometria(conteudo.modelo);
    cairo_surface_t* superficie =
        cairo_pdf_surface_create_for_stream(EscreveNoArquivo, &saida, g.largura, g.altura);
    cairo_pdf_surface_set_metadata(superficie, CAIRO_PDF_METADATA_TITLE,
                                   conteudo.cabecalho.titulo.c_str());
    cairo_pdf_surface_set_metadata(superficie, CAIRO_PDF_METADATA_CREATOR, "VO Zerovire");
    cairo_t* cr = cairo_create(superficie);
    HRESULT hr = S_OK;
    {
        // The document and its text objects draw through cr, so they end before cr is destroyed.
        DocumentoPdf documento(cr, conteudo);
        std::vector<uint64_t> inicios;
        hr = documento.Paginas(linhas, &inicios);
        if (SUCCEEDED(hr)) {
            hr = documento.Desenha(linhas, inicios);
        }
    }
    // A drawing error, including a failed write reported by the callback, leaves cr in an error
    // state.
    const bool desenhou = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing flushes the rest of the PDF through the callback, so late write failures show in
    // the surface status.
    cairo_surface_finish(superficie);
    const bool gravou = cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(superficie);
    // A failure reading the lines is returned as it is.
    if (FAILED(hr)) {
        return hr;
    }
    // Otherwise any cairo failure, file failure or failing Termina gives kRelatorioNaoGravado.
    return desenhou && gravou && saida.Termina() ? S_OK : kRelatorioNaoGravado;
}
