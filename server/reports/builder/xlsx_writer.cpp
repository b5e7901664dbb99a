/*
 * Writes the report as one XLSX sheet through libxlsxwriter. GravaXlsx opens the workbook on the
 * caller's descriptor in constant-memory mode. Escreve sets the column widths, writes the header
 * texts and a frozen row of column titles, then streams each spooled line into a row. Celula turns
 * each cell into a number, a date or a string, using the formats CriaFormatos makes once per
 * workbook. Rows go strictly top to bottom, as constant-memory mode needs. The first lxw error
 * stops further writes and becomes kRelatorioNaoGravado, while a failing spool HRESULT is returned
 * as it is.
 */
#include "server/reports/builder/xlsx_writer.h"

#include <xlsxwriter.h>

#include <filesystem>

#include "server/reports/builder/cell_text.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/report_rows.h"

namespace {

// Excel's column width unit is about the width of one digit: some 1.9 mm in its default font.
constexpr double kMmPorCaractere = 1.9;

// Made once per workbook and shared by every cell; the workbook owns each format.
struct Formatos {
    lxw_format* moeda;
    // Amounts that carry their sign after them, as the PDF shows them: "+"/"-" or "D"/"C".
    lxw_format* moedaNatureza;
    lxw_format* moedaDebitoCredito;
    lxw_format* data;
    lxw_format* negrito;
    lxw_format* titulo;
};

Formatos CriaFormatos(lxw_workbook* livro) {
    Formatos f{};
    f.moeda = workbook_add_format(livro);
    format_set_num_format(f.moeda, "[$-416]#,##0.00;[Red]-#,##0.00");
    f.moedaNatureza = workbook_add_format(livro);
    // Three sections: positive, negative, zero. The negative section has no minus sign of its own,
    // so -12.5 shows as 12.50 followed by " -", and zero shows as plain 0.00.
    format_set_num_format(f.moedaNatureza, "[$-416]#,##0.00\" +\";#,##0.00\" -\";0.00");
    f.moedaDebitoCredito = workbook_add_format(livro);
    format_set_num_format(f.moedaDebitoCredito, "[$-416]#,##0.00\" D\";#,##0.00\" C\";0.00");
    f.data = workbook_add_format(livro);
    format_set_num_format(f.data, "dd/mm/yyyy");
    f.negrito = workbook_add_format(livro);
    format_set_bold(f.negrito);
    f.titulo = workbook_add_format(livro);
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 14);
    return f;
}

lxw_error Data(lxw_worksheet* folha, lxw_row_t linha, lxw_col_t coluna, const DataCivil& d,
               lxw_format* formato) {
    // The braces follow lxw_datetime's order: year, month, day, then a midnight time.
    lxw_datetime data{d.ano, d.mes, d.dia, 0, 0, 0};
    return worksheet_write_datetime(folha, linha, coluna, &data, formato);
}

lxw_error Celula(lxw_worksheet* folha, lxw_row_t linha, lxw_col_t coluna,
                 const CelulaRelatorio& celula, TipoColuna tipo, const Formatos& f) {
    // Typed cells are written by their own type; the column's type only matters for text cells
    // below.
    switch (celula.tipo) {
        case kTipoCampoValor:
            // CURRENCY keeps the value times 10000. It is rounded to cents first, so 12.3456
            // (int64 123456) becomes 123500 and is written as 12.35.
            return worksheet_write_number(
                folha, linha, coluna,
                static_cast<double>(ArredondaCentavos(ValorDaCelula(celula)).int64) / 10000.0,
                f.moeda);
        case kTipoCampoData:
            if (const auto d = DataDaCelula(celula)) {
                return Data(folha, linha, coluna, *d, f.data);
            }
            // A date cell that holds no date leaves the spreadsheet cell blank.
            return LXW_NO_ERROR;
        case kTipoCampoInteiro:
            // A zero integer also leaves the cell blank, like an empty text below.
            if (InteiroDaCelula(celula) == 0) {
                return LXW_NO_ERROR;
            }
            return worksheet_write_number(folha, linha, coluna, InteiroDaCelula(celula), nullptr);
        default:
            break;
    }
    const std::string texto = TextoDaCelula(celula);
    if (texto.empty()) {
        return LXW_NO_ERROR;
    }
    if (tipo == TipoColuna::Valor) {
        // When DivideSinal accepts the text, its trailing sign picks the format: no sign gives the
        // plain money format, 'D' or 'C' the debit/credit one, and any other sign the nature one.
        if (const auto moeda = DivideSinal(texto)) {
            lxw_format* formato = moeda->sinal == '\0' ? f.moeda
                                  : moeda->sinal == 'D' || moeda->sinal == 'C'
                                      ? f.moedaDebitoCredito
                                      : f.moedaNatureza;
            return worksheet_write_number(folha, linha, coluna, *LeMoedaTexto(texto), formato);
        }
    }
    if (tipo == TipoColuna::Data) {
        // A text in a date column becomes a real date only when LeDataTexto reads it; otherwise it
        // falls through to plain text.
        if (const auto d = LeDataTexto(texto)) {
            return Data(folha, linha, coluna, *d, f.data);
        }
    }
    // Section titles are bold; TextoDaCelula already dropped their mark.
    return worksheet_write_string(folha, linha, coluna, texto.c_str(),
                                  CelulaTitulo(celula) ? f.negrito : nullptr);
}

HRESULT Escreve(lxw_workbook* livro, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas) {
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Relatório");
    if (folha == nullptr) {
        return kRelatorioNaoGravado;
    }
    const Formatos f = CriaFormatos(livro);
    const CabecalhoRelatorio& c = conteudo.cabecalho;
    const auto& colunas = conteudo.modelo.colunas;
    lxw_error erro = LXW_NO_ERROR;
    for (lxw_col_t i = 0; i < colunas.size(); ++i) {
        // Widths in millimetres become character units: a 38 mm column gets 38 / 1.9 = 20.
        worksheet_set_column(folha, i, i, colunas[i].larguraMm / kMmPorCaractere, nullptr);
    }
    lxw_row_t linha = 0;
    // Each non-empty header text takes its own row in column A, so missing ones move the rest up.
    // Without period and extra text: company on row 0, title on row 1, issue on row 2. Only the
    // title gets the larger font.
    for (const std::string* texto : {&c.empresa, &c.titulo, &c.periodo, &c.adicional, &c.emissao}) {
        if (!texto->empty() && erro == LXW_NO_ERROR) {
            erro = worksheet_write_string(folha, linha++, 0, texto->c_str(),
                                          texto == &c.titulo ? f.titulo : f.negrito);
        }
    }
    // One blank row follows the header. With five header rows: linha becomes 6, the titles go on
    // row 6, and freezing at 7 keeps rows 0 to 6 in view while scrolling.
    ++linha;
    worksheet_freeze_panes(folha, linha + 1, 0);
    for (lxw_col_t i = 0; i < colunas.size() && erro == LXW_NO_ERROR; ++i) {
        erro = worksheet_write_string(folha, linha, i, TextoUtf8(colunas[i].titulo).c_str(),
                                      f.negrito);
    }
    // Inicio rewinds the spool. The loop ends at the first result of Le other than S_OK; only a
    // FAILED one is reported, so another success code just ends the rows.
    HRESULT hr = linhas.Inicio();
    LinhaRelatorio l;
    while (erro == LXW_NO_ERROR && hr == S_OK && (hr = linhas.Le(&l)) == S_OK) {
        size_t titulo = 0;
        if (l.tipo == TipoLinha::Especial) {
            // Special lines take no row at all.
            continue;
        }
        ++linha;
        if (l.tipo == TipoLinha::Texto) {
            erro = worksheet_write_string(folha, linha, 0, TextoUtf8(l.texto).c_str(), nullptr);
        } else if (LinhaDeTitulo(l, &titulo)) {
            erro = worksheet_write_string(folha, linha, 0, TextoDaCelula(l.celulas[titulo]).c_str(),
                                          f.negrito);
        } else {
            // Stops at the shorter of the model's columns and the line's cells: extra cells are
            // dropped and missing ones stay blank.
            for (lxw_col_t i = 0;
                 i < colunas.size() && i < l.celulas.size() && erro == LXW_NO_ERROR; ++i) {
                erro = Celula(folha, linha, i, l.celulas[i], colunas[i].tipo, f);
            }
        }
    }
    // A spool failure wins over a write error.
    if (FAILED(hr)) {
        return hr;
    }
    return erro == LXW_NO_ERROR ? S_OK : kRelatorioNaoGravado;
}

}  // namespace

HRESULT GravaXlsx(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas) {
    std::error_code ec;
    // Constant-memory mode needs a folder for its temporary files; /tmp is used when the system
    // does not name one.
    std::string temporaria = std::filesystem::temp_directory_path(ec).string();
    if (ec) {
        temporaria = "/tmp";
    }
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    // Points into temporaria, which lives until after workbook_close.
    opcoes.tmpdir = temporaria.data();
    // The workbook reopens the temporary file already made in the reports folder, by its
    // descriptor, so it never writes through a name someone else could swap.
    const std::string caminho = "/proc/self/fd/" + std::to_string(fd);
    lxw_workbook* livro = workbook_new_opt(caminho.c_str(), &opcoes);
    if (livro == nullptr) {
        return kRelatorioNaoGravado;
    }
    const HRESULT hr = Escreve(livro, conteudo, linhas);
    // Closed even when Escreve failed, which releases the workbook. The close's own error is
    // reported only when Escreve succeeded.
    const lxw_error fechado = workbook_close(livro);
    if (FAILED(hr)) {
        return hr;
    }
    return fechado == LXW_NO_ERROR ? S_OK : kRelatorioNaoGravado;
}
