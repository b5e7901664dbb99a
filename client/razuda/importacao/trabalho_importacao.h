// The import dialog's work thread: previews and imports run there, one at a time, with server
// objects of the thread's own (a server object is used only on the thread that created it), so
// the window stays responsive and an import can be cancelled. Results and progress come back as
// signals on the window's thread. What an import tells or asks the person is shown there too, the
// import waiting for the answer; so the window must not be destroyed while an import runs.
//
// An import takes the company's import lock (one import at a time per company) and writes through
// an ExtratoDesfazivel: a cancelled import writes nothing more and removes the entries it had
// written, and the errors file it had begun is removed too.
#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "client/importacao/importacao.h"
#include "client/razuda/importacao/previa_importacao.h"
#include "client/sessao/sessao_cliente.h"

class CRAZUDADoc;
struct ChamadaServidor;

enum class FaseImportacao {
    Aguardando,  // another import of the company is running; this one waits for it
    Importando,  // lines read of the total
    Desfazendo,  // cancelled: entries removed of those written
};

struct FimImportacao {
    bool executada = false;  // the import ran (server objects created, lock taken)
    bool cancelada = false;
    ResultadoImportacao resultado;
    // When cancelled: the entries removed again and those that could not be (with the first
    // failure's result).
    uint64_t removidos = 0;
    uint64_t naoRemovidos = 0;
    HRESULT falhaRemocao = S_OK;

    // Entries the import leaves written.
    uint64_t Mantidos() const { return cancelada ? naoRemovidos : resultado.importados; }
};

class TrabalhoImportacao : public QThread {
    Q_OBJECT

  public:
    // The session of the document; its TrataErro reports the failed server calls of an import.
    TrabalhoImportacao(CRAZUDADoc* documento, QObject* pai);
    // Ends the thread once the work in progress ends.
    ~TrabalhoImportacao() override;

    // A preview of the request (simulated whatever it says), replacing one asked for before and
    // not begun yet. `numero` comes back with it.
    void PedePrevia(PedidoImportacao pedido, uint64_t numero);
    // The import of the request; a preview not begun yet is dropped.
    void PedeImportacao(PedidoImportacao pedido);
    // Cancels the import in progress (nothing when none runs).
    void Cancela();

  signals:
    void PreviaPronta(uint64_t numero, std::shared_ptr<const PreviaImportacao> previa);
    void Progresso(FaseImportacao fase, uint64_t feitas, uint64_t total);
    void ImportacaoTerminada(const FimImportacao& fim);
    // The person asked to see the errors file.
    void MostraArquivoErros(const QString& caminho);

  protected:
    void run() override;

  private:
    class Interacao;
    struct Servidor;

    // S_OK, or the failure with the call that failed.
    HRESULT CriaServidor(Servidor& servidor, ChamadaServidor* chamada);
    std::shared_ptr<const PreviaImportacao> Previa(PedidoImportacao pedido, Servidor& servidor);
    FimImportacao Importa(const PedidoImportacao& pedido, Servidor& servidor);
    void InformaProgresso(FaseImportacao fase, uint64_t feitas, uint64_t total);

    CRAZUDADoc* doc_;
    IdentidadeSessao sessao_;
    std::mutex trava_;
    std::condition_variable pedido_;
    std::optional<std::pair<PedidoImportacao, uint64_t>> previa_;
    std::optional<PedidoImportacao> importacao_;
    bool encerra_ = false;
    std::atomic<bool> cancelada_{false};
    std::atomic<bool> encerrando_{false};
};
