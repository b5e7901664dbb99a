// CMontaRelatorio: the report builder. A report feeds it its period, header texts and lines; the
// builder knows the columns the user chose (the report model) and, on GeraRelatorio, writes the
// report as three files beside the name it was given: PDF, XLSX and CSV.
//
// Order of calls: Inicializa; SetCabecalhoPeriodo and SetCabecalhoAdicional; lines; optionally
// SetCmdCallbackCampo; GeraRelatorio; Finaliza (or destruction). A line is InicializaLinha, one
// Adiciona per chosen column in the chosen order (plus AdicionaDetalhe on the report's first line),
// optional subordinate lines, FinalizaLinha. AdicionaLinha and AdicionaLinhaEspecial write
// whole-width lines between lines.
//
// Texts are UTF-8; a text that is not valid UTF-8 is read as Windows-1252 (the record files'
// texts). A text value whose first byte is 0xF2 is a section title: the rest is the title. Every
// result is S_OK or a failure HRESULT; nothing throws. Lines are kept in a temporary file, not in
// memory, until GeraRelatorio; nothing is left in the folder unless GeraRelatorio writes all three
// files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/hresult.h"
#include "server/host/typelib/report_errors.h"

// Column types of AdicionaDetalhe: a zero-terminated text; a 32-bit integer; a CURRENCY; a date
// number. Typed values are handed over as their raw bytes.
inline constexpr int32_t kTipoCampoTexto = 1;
inline constexpr int32_t kTipoCampoInteiro = 3;
inline constexpr int32_t kTipoCampoValor = 5;
inline constexpr int32_t kTipoCampoData = 6;

// Special lines: a new page; a small vertical space; a rule across the page; a double rule.
inline constexpr int32_t kLinhaNovaPagina = 1;
inline constexpr int32_t kLinhaEspaco = 100;
inline constexpr int32_t kLinhaSeparadora = 250;
inline constexpr int32_t kLinhaDupla = 251;

class CMontaRelatorio {
  public:
    CMontaRelatorio();
    virtual ~CMontaRelatorio();
    CMontaRelatorio(const CMontaRelatorio&) = delete;
    CMontaRelatorio& operator=(const CMontaRelatorio&) = delete;

    // Starts a report. `bsNomeEmpresa` is the company name shown in the header; `cSistema` is
    // "CL"; `cCodigo` the report code (CBN, EXT, CBT, COC, COF). `bsArquivoTexto` names the
    // report's files: a plain file name, or a path in the installation's "Relatorios" folder; the
    // files are written in that folder with its extension replaced by .pdf, .xlsx and .csv.
    // `bsArquivoSelecionado` names the report model in the same folder; empty: the code's default
    // model "<code>.modelo". Failures: kModeloRelatorioAusente, kModeloRelatorioInvalido,
    // E_INVALIDARG or E_ACCESSDENIED for a name that is not allowed, the folder's failure.
    virtual HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                               int32_t lNumeroSessao, const std::string& bsNomeEmpresa,
                               const std::string& cSistema, const std::string& cCodigo,
                               const std::string& bsArquivoTexto,
                               const std::string& bsArquivoSelecionado, int32_t lReservado);
    // Ends the report: a report not yet written is dropped and its temporary files removed.
    virtual HRESULT Finaliza();

    HRESULT SetCabecalhoPeriodo(uint16_t iDataIni, uint16_t iDataFin, int32_t lReservado);
    HRESULT SetCabecalhoAdicional(const std::string& texto);
    // The builder keeps lines in the order they are given; this drops any ordering it was asked
    // to apply.
    HRESULT RemoveTodasOrdenacoes();

    // The number of chosen columns, and the identifier (101 upwards) of the column at an index.
    int32_t GetQtdeCampos() const;
    int32_t GetCampoEscolhido(int32_t indice, int32_t* identificador) const;

    HRESULT InicializaLinha();
    // The value of the next chosen column: `tamanho` bytes at most (a text ends at its first zero).
    HRESULT Adiciona(const void* valor, int32_t tamanho);
    // Declares a column's type and size; taken on the report's first line.
    HRESULT AdicionaDetalhe(int32_t identificador, int32_t tipo, int32_t tamanho,
                            int32_t lReservado, const std::string& mascara, bool visivel);
    HRESULT FinalizaLinha();

    // A continuation line of the open line, with the same columns.
    HRESULT InicializaLinhaSubordinada();
    HRESULT AdicionaSubordinada(const void* valor, int32_t tamanho);
    HRESULT AdicionaDetalheSubordinada(int32_t identificador, int32_t tipo, int32_t tamanho,
                                       int32_t lReservado, bool visivel);
    HRESULT FinalizaLinhaSubordinada();

    // A text across the whole width.
    HRESULT AdicionaLinha(const std::string& texto);
    // kLinhaNovaPagina, kLinhaEspaco, kLinhaSeparadora or kLinhaDupla; E_INVALIDARG for another
    // code.
    HRESULT AdicionaLinhaEspecial(int32_t codigo);

    // Makes the column a drill-down: each non-empty value carries the command `modelo` with %1
    // the company name, %2 the user, %3 the session and %4 the value.
    HRESULT SetCmdCallbackCampo(int32_t identificador, const std::string& modelo);

    // Writes the three files (each whole or not at all); kRelatorioNaoGravado when one cannot be
    // written, E_UNEXPECTED before Inicializa or with a line still open.
    HRESULT GeraRelatorio();

  private:
    class Estado;
    std::unique_ptr<Estado> estado_;
};
