/*
 * Writes the report as CSV through one SaidaArquivo: a byte order mark, a row of column titles
 * from the model, then one row per line read back from SpoolLinhas. Each field passes
 * PareceFormula, then CampoCsv. Linha joins the fields with ";" and ends each row with CR LF.
 * Write failures are checked only once, at the end.
 */
#include "server/reports/builder/csv_writer.h"

#include "foundation/text.h"
#include "server/reports/builder/cell_text.h"
#include "server/reports/builder/file_output.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/report_rows.h"

namespace {

// A text a spreadsheet would run as a formula gets a leading "'"; money and numbers do not.
bool PareceFormula(const std::string& texto) {
    if (texto.empty()) {
        return false;
    }
    const char c = texto.front();
    if (c == '=' || c == '@' || c == '\t' || c == '\r') {
        return true;
    }
    // A leading "+" or "-" is left alone when LeMoedaTexto accepts the text or it holds only signs
    // and digits. For example, "-125" is written as is, while "-A1" gets the quote unless
    // LeMoedaTexto accepts it.
    return (c == '+' || c == '-') && !LeMoedaTexto(texto) &&
           texto.find_first_not_of("+-0123456789") != std::string::npos;
}

void Campo(SaidaArquivo& saida, const std::string& texto) {
    // The quote is added before CampoCsv, so whatever CampoCsv does to the field also covers the
    // "'".
    saida.Escreve(CampoCsv(PareceFormula(texto) ? "'" + texto : texto));
}

void Linha(SaidaArquivo& saida, const std::vector<std::string>& campos) {
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i > 0) {
            saida.Escreve(";");
        }
        Campo(saida, campos[i]);
    }
    saida.Escreve("\r\n");
}

}  // namespace

HRESULT GravaCsv(int fd, const ConteudoRelatorio& conteudo, SpoolLinhas& linhas) {
    SaidaArquivo saida(fd);
    saida.Escreve("\xEF\xBB\xBF");
    const size_t colunas = conteudo.modelo.colunas.size();
    std::vector<std::string> campos(colunas);
    for (size_t i = 0; i < colunas; ++i) {
        campos[i] = TextoUtf8(conteudo.modelo.colunas[i].titulo);
    }
    Linha(saida, campos);
    HRESULT hr = linhas.Inicio();
    LinhaRelatorio linha;
    while (hr == S_OK && (hr = linhas.Le(&linha)) == S_OK) {
        // One vector is reused for every row. Clearing it stops a text or title line, which sets
        // only the first field, from repeating the previous row's values.
        std::fill(campos.begin(), campos.end(), std::string());
        size_t titulo = 0;
        if (linha.tipo == TipoLinha::Especial) {
            continue;
        }
        if (linha.tipo == TipoLinha::Texto) {
            campos[0] = TextoUtf8(linha.texto);
        } else if (LinhaDeTitulo(linha, &titulo)) {
            campos[0] = TextoDaCelula(linha.celulas[titulo]);
        } else {
            // Cells past the model's columns are dropped and missing ones stay empty, so each row
            // has as many fields as the title row.
            for (size_t i = 0; i < colunas && i < linha.celulas.size(); ++i) {
                campos[i] = TextoDaCelula(linha.celulas[i]);
            }
        }
        Linha(saida, campos);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The loop ends on S_FALSE from Le, which is not a failure, so only then is the buffer flushed
    // and the write result checked.
    return saida.Termina() ? S_OK : kRelatorioNaoGravado;
}
