/*
 * Runs a report on the server through a conciliation object, which is created, initialised with
 * the document's company, user and session, handed to the caller's call with a fresh temporary
 * file name, and finalised; the caller gets the call's result and the output's base path.
 */
#include "client/razuda/relatorio_servidor.h"

#include <QRandomGenerator>

#include <atomic>
#include <memory>

#include "client/razuda/documento.h"
#include "foundation/paths.h"
#include "server/host/rpc/activation.h"

namespace {

constexpr uint32_t kComponente = 38;
constexpr const char* kFonte = "MainFrm";
constexpr uint32_t kErroCriacao = 203211;
constexpr uint32_t kErroInicializa = 203220;
constexpr uint32_t kErroFinaliza = 203238;

std::atomic<int> contadorNomes{0};

}  // namespace

// Takes the code, adds three random characters out of 36, then a process-wide counter and ".tmp".
// For example, code "EX" on the seventh call could give "EX4QZ7.tmp".
std::string NomeTemporarioRelatorio(std::string_view codigo) {
    constexpr std::string_view kCaracteres = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string nome(codigo);
    for (int i = 0; i < 3; ++i) {
        nome.push_back(kCaracteres[QRandomGenerator::global()->bounded(
            static_cast<quint32>(kCaracteres.size()))]);
    }
    return nome + std::to_string(++contadorNomes) + ".tmp";
}

std::optional<RelatorioGerado> GeraNoServidor(CRAZUDADoc* doc, std::string_view codigo,
                                              const ChamadaRelatorio& chamada) {
    std::unique_ptr<ITQCL_Conciliacao> objeto;
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &objeto);
    if (FAILED(hr)) {
        doc->TrataErro(hr, kErroCriacao, kComponente, kFonte, __LINE__);
        return std::nullopt;
    }
    hr = objeto->Inicializa(doc->Empresa(), doc->Usuario(), doc->Sessao());
    if (FAILED(hr)) {
        doc->TrataErro(hr, kErroInicializa, kComponente, kFonte, __LINE__);
        return std::nullopt;
    }
    const std::string arquivo = NomeTemporarioRelatorio(codigo);
    RelatorioGerado gerado;
    // The call's HRESULT is returned in gerado.hr, not reported here. A failed Finaliza is
    // reported, but the result is still returned.
    gerado.hr = chamada(*objeto, arquivo);
    if (hr = objeto->Finaliza(); FAILED(hr)) {
        doc->TrataErro(hr, kErroFinaliza, kComponente, kFonte, __LINE__);
    }
    std::string pasta;
    CaminhoRelatorios(pasta);
    // Removing the 4 characters of ".tmp" leaves base as the reports folder joined with the bare
    // name.
    gerado.base = JuntaCaminho(pasta, arquivo.substr(0, arquivo.size() - 4));
    return gerado;
}
