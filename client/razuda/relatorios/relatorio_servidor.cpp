/*
 * Runs a report on a fresh ITQCL_Conciliacao and decides where its files are read from.
 * GeraNoServidor creates, initialises, calls and finishes the object. It then points at the local
 * report folder or, for a server on another machine, copies the files into PastaCopiasRelatorio's
 * folder and removes them on the server through the same object. Temporary names come from
 * NomeTemporarioRelatorio, and RemoveArquivosRelatorio and RemoveRelatoriosAntigos clear the files
 * afterwards.
 */
#include "client/razuda/relatorios/relatorio_servidor.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "client/razuda/sessao/documento.h"
#include "client/sessao/copia_relatorio.h"
#include "foundation/nome_relatorio_temporario.h"
#include "foundation/paths.h"
#include "server/host/rpc/activation.h"

namespace {

constexpr uint32_t kComponente = 38;
constexpr const char* kFonte = "MainFrm";
constexpr uint32_t kErroCriacao = 203211;
constexpr uint32_t kErroInicializa = 203220;
constexpr uint32_t kErroFinaliza = 203238;

// Atomic, so names made on different threads never share a counter value.
std::atomic<int> contadorNomes{0};

// The extensions of a report's files.
constexpr const char* kExtensoes[] = {".pdf", ".xlsx", ".csv"};

}  // namespace

std::string PastaCopiasRelatorio() {
    // A function-local static: it is made once, at the first call, and its folder is deleted with
    // its contents at program exit.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/razuda-relatorios-XXXXXX"));
    return pasta.isValid() ? pasta.path().toStdString() : std::string();
}

std::string NomeTemporarioRelatorio(std::string_view codigo) {
    constexpr std::string_view kCaracteres = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string nome(codigo);
    for (int i = 0; i < 3; ++i) {
        // bounded(36) picks an index from 0 to 35 of kCaracteres.
        nome.push_back(kCaracteres[QRandomGenerator::global()->bounded(
            static_cast<quint32>(kCaracteres.size()))]);
    }
    // The increment comes first, so the first name ends in 1, e.g. "CBN" + "A7Q" + "1" + ".tmp".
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
    // The report's own result is kept apart from hr, so a failing Finaliza is reported but leaves
    // gerado.hr as the report gave it.
    gerado.hr = chamada(*objeto, arquivo);
    if (hr = objeto->Finaliza(); FAILED(hr)) {
        doc->TrataErro(hr, kErroFinaliza, kComponente, kFonte, __LINE__);
    }
    // Drops ".tmp": "CBNA7Q1.tmp" gives "CBNA7Q1", the base that the report's .pdf, .xlsx and .csv
    // share.
    const std::string nome = arquivo.substr(0, arquivo.size() - 4);
    std::string pasta;
    if (!ServidorEmOutraMaquina()) {
        CaminhoRelatorios(pasta);
    } else {
        // Only a report with entries is copied; a zero or failed report has nothing to show.
        if (gerado.hr > 0) {
            pasta = PastaCopiasRelatorio();
            const HRESULT copia =
                pasta.empty() ? E_ACCESSDENIED : CopiaArquivosRelatorio(*objeto, nome, pasta);
            // A failed copy replaces the positive result, so the caller does not open files that
            // never arrived.
            gerado.hr = FAILED(copia) ? copia : gerado.hr;
        }
        // This runs for every outcome on a remote server, and its result is ignored.
        RemoveArquivosRelatorioDoServidor(*objeto, nome);
    }
    gerado.base = JuntaCaminho(pasta, nome);
    return gerado;
}

void RemoveArquivosRelatorio(const std::string& base) {
    std::error_code erro;
    for (const char* extensao : kExtensoes) {
        // With the error_code overload, a missing extension is not an error and nothing throws.
        std::filesystem::remove(base + extensao, erro);
    }
}

int RemoveRelatoriosAntigos(const std::string& pasta) {
    // Files modified within the last 24 hours are kept, so a 25-hour-old temporary file goes and a
    // 2-hour-old one stays.
    const auto limite = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    int removidos = 0;
    std::error_code erro;
    // With the error_code overloads, an unreadable entry is skipped rather than throwing. A folder
    // that cannot be opened gives 0.
    for (const auto& entrada : std::filesystem::directory_iterator(pasta, erro)) {
        const std::string nome = entrada.path().filename().string();
        if (!entrada.is_regular_file(erro) || !EhNomeRelatorioTemporario(nome) ||
            entrada.last_write_time(erro) >= limite) {
            continue;
        }
        // Only actual removals are counted.
        removidos += std::filesystem::remove(entrada.path(), erro) ? 1 : 0;
    }
    return removidos;
}
