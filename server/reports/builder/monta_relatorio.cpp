/*
 * Implements the report builder. All state lives in an Estado that Inicializa creates and Finaliza
 * drops. Values given per column are assembled by the main and subordinate VagasLinha into
 * LinhaRelatorio records, which go to a SpoolLinhas file. GeraRelatorio fills the header period
 * and emission time and hands the content and spool to GravaArquivosRelatorio. Most methods run
 * inside Protegido, so exceptions come back as HRESULTs. State checks reject calls out of order
 * with E_UNEXPECTED.
 */
#include "server/reports/builder/monta_relatorio.h"

#include <cstdio>
#include <new>
#include <optional>

#include "foundation/clock.h"
#include "server/reports/builder/cell_text.h"
#include "server/reports/builder/report_files.h"
#include "server/reports/builder/report_folder.h"
#include "server/reports/builder/value_slots.h"
#include "server/statements/report_folder_file.h"

namespace {

// A report code names the default model file: letters and digits only.
constexpr size_t kTamanhoMaximoCodigo = 8;
// The longest drill-down command template and extra header text taken.
constexpr size_t kTamanhoMaximoComando = 1024;
constexpr size_t kTamanhoMaximoCabecalho = 1024;

bool CodigoValido(const std::string& codigo) {
    // The code becomes part of a file name, so it must be 1 to 8 ASCII letters or digits: "CBN"
    // passes, while "CB-1" or an empty code is rejected.
    if (codigo.empty() || codigo.size() > kTamanhoMaximoCodigo) {
        return false;
    }
    for (const char c : codigo) {
        const bool alfanumerico =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alfanumerico) {
            return false;
        }
    }
    return true;
}

// The name without its extension: up to its last "." (a leading "." is no extension).
std::string SemExtensao(const std::string& nome) {
    const size_t ponto = nome.rfind('.');
    // For example, "extrato.txt" gives "extrato", and ".perfil" stays ".perfil".
    return ponto == std::string::npos || ponto == 0 ? nome : nome.substr(0, ponto);
}

std::string TextoPeriodo(uint16_t inicio, uint16_t fim) {
    // Each date number's two raw bytes form a date cell, just as Adiciona receives typed values.
    CelulaRelatorio a{kTipoCampoData, std::string(reinterpret_cast<const char*>(&inicio), 2)};
    CelulaRelatorio b{kTipoCampoData, std::string(reinterpret_cast<const char*>(&fim), 2)};
    // If either date is not accepted, the header has no period text.
    if (!DataDaCelula(a) || !DataDaCelula(b)) {
        return {};
    }
    return "Período: " + TextoDaCelula(a) + " a " + TextoDaCelula(b);
}

// The program clock's local time; the real one when the clock's shift setting cannot be read.
SYSTEMTIME Agora() {
    try {
        return GetCurrentTime_LocalTime();
    } catch (const std::exception&) {
        SYSTEMTIME st;
        FileTimeToSystemTime(HoraLocalReal(), &st);
        return st;
    }
}

std::string TextoEmissao() {
    const SYSTEMTIME st = Agora();
    char hora[32];
    // Hours and minutes are zero-padded, so 9:05 is written "09:05".
    std::snprintf(hora, sizeof hora, "%02u:%02u", st.wHour, st.wMinute);
    return "Emitido em " + TextoData({st.wDay, st.wMonth, st.wYear}) + " às " + hora;
}

template <typename F>
HRESULT Protegido(F&& f) {
    // bad_alloc becomes E_OUTOFMEMORY and any other std::exception becomes E_FAIL.
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

}  // namespace

class CMontaRelatorio::Estado {
  public:
    PastaRelatorios pasta;
    std::string base;
    ConteudoRelatorio conteudo;
    SpoolLinhas linhas;
    uint16_t dataInicial = 0;
    uint16_t dataFinal = 0;
    bool gerado = false;

    // These are optional because the slots need the model's column identifiers, which are only
    // known inside Inicializa.
    std::optional<VagasLinha> principal;
    std::optional<VagasLinha> subordinada;
    // Holds the open line and the open subordinate line; a value is present while that line is
    // open.
    std::optional<LinhaRelatorio> linhaAberta;
    std::optional<LinhaRelatorio> subordinadaAberta;
    // The open line's closed subordinate lines: written after it.
    std::vector<LinhaRelatorio> subordinadas;

    // New lines, whole-width lines and generation are allowed only when no line is open and the
    // report has not yet been written.
    bool Livre() const { return !gerado && !linhaAberta; }
};

CMontaRelatorio::CMontaRelatorio() = default;
CMontaRelatorio::~CMontaRelatorio() = default;

HRESULT CMontaRelatorio::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                    int32_t lNumeroSessao, const std::string& bsNomeEmpresa,
                                    const std::string& /*cSistema*/, const std::string& cCodigo,
                                    const std::string& bsArquivoTexto,
                                    const std::string& bsArquivoSelecionado,
                                    int32_t /*lReservado*/) {
    return Protegido([&]() -> HRESULT {
        // A second Inicializa on the same object is refused.
        if (estado_) {
            return E_UNEXPECTED;
        }
        if (!CodigoValido(cCodigo) || bsArquivoTexto.empty()) {
            return E_INVALIDARG;
        }
        auto estado = std::make_unique<Estado>();
        PastaRelatorios& pasta = estado->pasta;
        HRESULT hr = pasta.Abre();
        std::string texto;
        std::string nomeModelo = cCodigo + ".modelo";
        if (SUCCEEDED(hr)) {
            hr = pasta.NomeNaPasta(bsArquivoTexto, &texto);
        }
        if (SUCCEEDED(hr) && !bsArquivoSelecionado.empty()) {
            hr = pasta.NomeNaPasta(bsArquivoSelecionado, &nomeModelo);
        }
        const std::string base = SemExtensao(texto);
        for (const char* extensao : {".pdf", ".xlsx", ".csv"}) {
            // The PDF, XLSX and CSV names are each checked. The first failure is kept, and the
            // later checks are skipped.
            hr = SUCCEEDED(hr) ? ConfereNomeEnviado(base + extensao) : hr;
        }
        std::string bytes;
        if (SUCCEEDED(hr)) {
            hr = pasta.LeArquivo(nomeModelo, kTamanhoMaximoModelo, &bytes);
            // An S_FALSE from LeArquivo is reported as an invalid model.
            hr = hr == S_FALSE ? kModeloRelatorioInvalido : hr;
        }
        ModeloRelatorio modelo;
        if (SUCCEEDED(hr)) {
            hr = LeModeloRelatorio(bytes, cCodigo, &modelo);
        }
        if (FAILED(hr)) {
            return hr;
        }
        std::vector<int32_t> colunas;
        for (const ColunaModelo& c : modelo.colunas) {
            colunas.push_back(c.identificador);
        }
        // The identifiers are copied for the main slots and then moved to the subordinate ones, so
        // this order must stay.
        estado->principal.emplace(colunas);
        estado->subordinada.emplace(std::move(colunas));
        if (hr = estado->linhas.Abre(); FAILED(hr)) {
            return hr;
        }
        ConteudoRelatorio& c = estado->conteudo;
        c.cabecalho.empresa = TextoUtf8(bsNomeEmpresa);
        c.cabecalho.titulo =
            TextoUtf8(modelo.titulo.empty() ? TituloPadrao(cCodigo) : modelo.titulo);
        // There is one template slot per model column, in the same order, so a column's position
        // also indexes its command.
        c.comandos.assign(modelo.colunas.size(), std::string());
        c.modelo = std::move(modelo);
        c.empresaComando = bsEmpresa;
        // The user and session become decimal text for %2 and %3.
        c.usuario = std::to_string(iUsuario);
        c.sessao = std::to_string(lNumeroSessao);
        estado->base = base;
        // estado_ is set only on success, so a failed Inicializa leaves the object uninitialized
        // and ready for another attempt.
        estado_ = std::move(estado);
        return S_OK;
    });
}

HRESULT CMontaRelatorio::Finaliza() {
    // Destroying the state also destroys the spool, which closes its temporary file.
    estado_.reset();
    return S_OK;
}

HRESULT CMontaRelatorio::SetCabecalhoPeriodo(uint16_t iDataIni, uint16_t iDataFin,
                                             int32_t /*lReservado*/) {
    if (!estado_ || estado_->gerado) {
        return E_UNEXPECTED;
    }
    // The dates are turned into header text only in GeraRelatorio.
    estado_->dataInicial = iDataIni;
    estado_->dataFinal = iDataFin;
    return S_OK;
}

HRESULT CMontaRelatorio::SetCabecalhoAdicional(const std::string& texto) {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || estado_->gerado) {
            return E_UNEXPECTED;
        }
        if (texto.size() > kTamanhoMaximoCabecalho) {
            return E_INVALIDARG;
        }
        estado_->conteudo.cabecalho.adicional = TextoUtf8(texto);
        return S_OK;
    });
}

HRESULT CMontaRelatorio::RemoveTodasOrdenacoes() {
    // Only the state is checked, because lines are already kept in the order given.
    return estado_ && !estado_->gerado ? S_OK : E_UNEXPECTED;
}

int32_t CMontaRelatorio::GetQtdeCampos() const {
    return estado_ ? static_cast<int32_t>(estado_->conteudo.modelo.colunas.size()) : 0;
}

int32_t CMontaRelatorio::GetCampoEscolhido(int32_t indice, int32_t* identificador) const {
    if (identificador == nullptr) {
        return E_POINTER;
    }
    if (!estado_) {
        return E_UNEXPECTED;
    }
    const auto& colunas = estado_->conteudo.modelo.colunas;
    // A negative index or one past the last column is rejected before any access.
    if (indice < 0 || static_cast<size_t>(indice) >= colunas.size()) {
        return E_INVALIDARG;
    }
    *identificador = colunas[static_cast<size_t>(indice)].identificador;
    return S_OK;
}

HRESULT CMontaRelatorio::InicializaLinha() {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->Livre()) {
            return E_UNEXPECTED;
        }
        estado_->principal->Inicia();
        estado_->linhaAberta.emplace();
        estado_->linhaAberta->tipo = TipoLinha::Colunas;
        // Subordinates kept from an earlier line are discarded.
        estado_->subordinadas.clear();
        return S_OK;
    });
}

HRESULT CMontaRelatorio::Adiciona(const void* valor, int32_t tamanho) {
    return Protegido([&]() -> HRESULT {
        // Refused while a subordinate is open, so values cannot go to the wrong line.
        if (!estado_ || !estado_->linhaAberta || estado_->subordinadaAberta) {
            return E_UNEXPECTED;
        }
        return estado_->principal->Valor(valor, tamanho);
    });
}

HRESULT CMontaRelatorio::AdicionaDetalhe(int32_t identificador, int32_t tipo, int32_t tamanho,
                                         int32_t /*lReservado*/, const std::string& /*mascara*/,
                                         bool /*visivel*/) {
    if (!estado_ || !estado_->linhaAberta || estado_->subordinadaAberta) {
        return E_UNEXPECTED;
    }
    // The mask and visibility are accepted but not used.
    return estado_->principal->Declara(identificador, tipo, tamanho);
}

HRESULT CMontaRelatorio::FinalizaLinha() {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->linhaAberta || estado_->subordinadaAberta) {
            return E_UNEXPECTED;
        }
        estado_->principal->Fecha(&*estado_->linhaAberta);
        // The main line goes to the spool first, then its subordinates in order. After the first
        // failed Grava, the rest are skipped.
        HRESULT hr = estado_->linhas.Grava(*estado_->linhaAberta);
        for (const LinhaRelatorio& sub : estado_->subordinadas) {
            hr = SUCCEEDED(hr) ? estado_->linhas.Grava(sub) : hr;
        }
        // The line is closed even on failure, so InicializaLinha can be called again.
        estado_->linhaAberta.reset();
        estado_->subordinadas.clear();
        return hr;
    });
}

HRESULT CMontaRelatorio::InicializaLinhaSubordinada() {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->linhaAberta || estado_->subordinadaAberta) {
            return E_UNEXPECTED;
        }
        estado_->subordinada->Inicia();
        estado_->subordinadaAberta.emplace();
        estado_->subordinadaAberta->tipo = TipoLinha::Subordinada;
        return S_OK;
    });
}

HRESULT CMontaRelatorio::AdicionaSubordinada(const void* valor, int32_t tamanho) {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->subordinadaAberta) {
            return E_UNEXPECTED;
        }
        return estado_->subordinada->Valor(valor, tamanho);
    });
}

HRESULT CMontaRelatorio::AdicionaDetalheSubordinada(int32_t identificador, int32_t tipo,
                                                    int32_t tamanho, int32_t /*lReservado*/,
                                                    bool /*visivel*/) {
    if (!estado_ || !estado_->subordinadaAberta) {
        return E_UNEXPECTED;
    }
    return estado_->subordinada->Declara(identificador, tipo, tamanho);
}

HRESULT CMontaRelatorio::FinalizaLinhaSubordinada() {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->subordinadaAberta) {
            return E_UNEXPECTED;
        }
        estado_->subordinada->Fecha(&*estado_->subordinadaAberta);
        // The subordinate is held in memory until FinalizaLinha, because it must follow its main
        // line in the spool.
        estado_->subordinadas.push_back(std::move(*estado_->subordinadaAberta));
        estado_->subordinadaAberta.reset();
        return S_OK;
    });
}

HRESULT CMontaRelatorio::AdicionaLinha(const std::string& texto) {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->Livre()) {
            return E_UNEXPECTED;
        }
        if (texto.size() > static_cast<size_t>(kTamanhoMaximoValor)) {
            return E_INVALIDARG;
        }
        LinhaRelatorio linha;
        linha.tipo = TipoLinha::Texto;
        // The text is cut at its first zero byte, so "Total\0x" is stored as "Total".
        linha.texto = texto.substr(0, texto.find('\0'));
        return estado_->linhas.Grava(linha);
    });
}

HRESULT CMontaRelatorio::AdicionaLinhaEspecial(int32_t codigo) {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->Livre()) {
            return E_UNEXPECTED;
        }
        // Only the four special-line codes are accepted.
        if (codigo != kLinhaNovaPagina && codigo != kLinhaEspaco && codigo != kLinhaSeparadora &&
            codigo != kLinhaDupla) {
            return E_INVALIDARG;
        }
        LinhaRelatorio linha;
        linha.tipo = TipoLinha::Especial;
        linha.codigo = codigo;
        return estado_->linhas.Grava(linha);
    });
}

HRESULT CMontaRelatorio::SetCmdCallbackCampo(int32_t identificador, const std::string& modelo) {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || estado_->gerado) {
            return E_UNEXPECTED;
        }
        // A zero byte is refused, so the template stays one uninterrupted text.
        if (modelo.size() > kTamanhoMaximoComando || modelo.find('\0') != std::string::npos) {
            return E_INVALIDARG;
        }
        const auto& colunas = estado_->conteudo.modelo.colunas;
        // Every column with this identifier gets the template. An unknown identifier changes
        // nothing and still returns S_OK.
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (colunas[i].identificador == identificador) {
                estado_->conteudo.comandos[i] = modelo;
            }
        }
        return S_OK;
    });
}

HRESULT CMontaRelatorio::GeraRelatorio() {
    return Protegido([&]() -> HRESULT {
        if (!estado_ || !estado_->Livre()) {
            return E_UNEXPECTED;
        }
        CabecalhoRelatorio& cabecalho = estado_->conteudo.cabecalho;
        // The period and emission texts are computed here, so the emission time is the time of
        // generation.
        cabecalho.periodo = TextoPeriodo(estado_->dataInicial, estado_->dataFinal);
        cabecalho.emissao = TextoEmissao();
        const HRESULT hr = GravaArquivosRelatorio(estado_->pasta, estado_->base, estado_->conteudo,
                                                  estado_->linhas);
        // gerado is set only on success, so a failed generation may be tried again, while after a
        // success new lines are refused.
        estado_->gerado = SUCCEEDED(hr);
        return hr;
    });
}
