/*
 * Runs previews and imports on one QThread that waits on a condition variable for requests queued
 * from the window's thread, an import being taken before a pending preview. The server objects are
 * created on that thread when first needed, kept in run's Servidor for later requests, and
 * finalised when the loop ends. An import first waits for the company's lock through EsperaTrava,
 * then writes through an ExtratoDesfazivel and, if cancelled, undoes what it wrote. Interacao
 * carries every message box and report to the window's thread with blocking invocations, and
 * results return as queued signals.
 */
#include "client/razuda/importacao/trabalho_importacao.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "client/importacao/chamadas_servidor.h"
#include "client/importacao/trava_importacao.h"
#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/importacao/extrato_desfazivel.h"
#include "client/razuda/sessao/documento.h"
#include "client/sessao/contas_suite.h"

namespace {

// Source name passed to the document's TrataErro with each server failure.
constexpr const char* kFonte = "CImportacaoDlg";
// The creation of the thread's server objects, named as the document names its own.
constexpr ChamadaServidor kCriaExtrato{202746, 39};
constexpr ChamadaServidor kCriaLeiautes{202754, 40};
// Entries removed between two progress reports of an undo.
constexpr size_t kIntervaloDesfazer = 256;

// The company's import lock, taken on a thread of its own so that a cancel need not wait for
// another import to end: the wait is given up, and the lock, once it comes, is let go at once.
class EsperaTrava {
  public:
    // Null when cancelled first, or when the lock cannot be taken (`*aberta` false, `*motivo`
    // says why).
    static std::shared_ptr<TravaImportacao> Toma(const std::string& empresa,
                                                 const std::atomic<bool>& cancelada,
                                                 const std::function<void()>& aguardando,
                                                 bool* aberta, std::string* motivo) {
        // Shared between this call and the detached thread; if the caller has already given up,
        // the thread's reference is the last one, and the EsperaTrava with its trava_ is destroyed
        // when that thread ends.
        auto espera = std::make_shared<EsperaTrava>();
        std::thread([espera, empresa] {
            // The callback sets aguardando_, which the waiting loop below turns into a single call
            // of `aguardando`.
            const bool tomada = espera->trava_.Toma(empresa, [espera] {
                std::lock_guard<std::mutex> lock(espera->mutex_);
                espera->aguardando_ = true;
                espera->mudou_.notify_all();
            });
            // Publishes the outcome under the mutex so the waiting loop sees pronta_ and tomada_
            // together.
            std::lock_guard<std::mutex> lock(espera->mutex_);
            espera->pronta_ = true;
            espera->tomada_ = tomada;
            espera->mudou_.notify_all();
        }).detach();
        std::unique_lock<std::mutex> lock(espera->mutex_);
        bool avisado = false;
        // Polls every 100 ms besides waking on notifications, because a cancel only sets the
        // atomic flag and nothing notifies mudou_ for it.
        while (!espera->pronta_ && !cancelada) {
            espera->mudou_.wait_for(lock, std::chrono::milliseconds(100));
            if (espera->aguardando_ && !avisado) {
                avisado = true;
                // The mutex is released around the callback so the lock thread is not held up
                // while the report is posted.
                lock.unlock();
                aguardando();
                lock.lock();
            }
        }
        *aberta = !espera->pronta_ || espera->tomada_;
        // aberta is false only when the thread finished without the lock; a cancel before any
        // outcome leaves it true, so Importa reports the cancel and not a lock failure.
        if (!*aberta) {
            *motivo = espera->trava_.Erro();
        }
        // Null both on cancel and on failure; the caller tells them apart by aberta and its own
        // flag.
        if (!espera->pronta_ || !espera->tomada_) {
            return nullptr;
        }
        // Aliasing constructor: the pointer is to trava_ but it shares ownership of the whole
        // EsperaTrava, keeping the mutex and flags alive as long as the lock is held.
        return std::shared_ptr<TravaImportacao>(espera, &espera->trava_);
    }

  private:
    TravaImportacao trava_;
    std::mutex mutex_;
    std::condition_variable mudou_;
    bool aguardando_ = false;
    bool pronta_ = false;
    bool tomada_ = false;
};

}  // namespace

// Held by run for the thread's lifetime, so later requests reuse the same server objects.
struct TrabalhoImportacao::Servidor {
    std::unique_ptr<ITQCL_Extrato> extrato;
    std::unique_ptr<ITQCL_ImportacaoCBN> leiautes;
};

// What an import tells and asks, shown on the window's thread while the import waits. Once the
// import is cancelled the person is told nothing more of it: the dialog says how it ended.
class TrabalhoImportacao::Interacao final : public IInteracaoImportacao {
  public:
    explicit Interacao(TrabalhoImportacao& trabalho) : t_(trabalho) {}

    void Informa(const MensagemImportacao& m) override { Caixa(m, MB_OK | MB_ICONINFORMATION); }
    void Avisa(const MensagemImportacao& m) override { Caixa(m, MB_OK | MB_ICONEXCLAMATION); }
    // While cancelled or closing, NaJanela gives 0 without asking, so questions are answered no.
    bool Pergunta(const MensagemImportacao& m) override {
        return Caixa(m, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    bool ConfirmaOutraConta(const MensagemImportacao& m) override {
        return Caixa(m, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void Simulado(const ItemSimulado&) override {}
    void MostraMensagem(uint32_t numero) override {
        NaJanela([numero] {
            MostraMensagemCL(numero);
            return 0;
        });
    }
    void InformaErroServidor(HRESULT hr, uint32_t codigo, uint32_t grupo) override {
        CRAZUDADoc* doc = t_.doc_;
        NaJanela([doc, hr, codigo, grupo] {
            doc->TrataErro(hr, codigo, grupo, kFonte, __LINE__);
            return 0;
        });
    }
    void AbreArquivoErros(const std::string& caminho) override {
        TrabalhoImportacao* t = &t_;
        const QString arquivo = QString::fromStdString(caminho);
        NaJanela([t, arquivo] {
            emit t->MostraArquivoErros(arquivo);
            return 0;
        });
    }
    void Progresso(uint64_t feitas, uint64_t total) override {
        t_.InformaProgresso(FaseImportacao::Importando, feitas, total);
    }

  private:
    // m can be captured by reference because the blocking invocation returns only after the lambda
    // has run.
    int Caixa(const MensagemImportacao& m, uint32_t estilo) {
        return NaJanela([&m, estilo] { return MostraCaixa(m.texto, m.titulo, estilo, true); });
    }

    // Runs `f` on the window's thread and gives its answer; 0 without running it when the import
    // is cancelled or the window is going away.
    template <class F>
    int NaJanela(F f) {
        // encerrando_ is set by the destructor before it waits for the thread; a blocking call
        // into the window's thread at that point could not be served while the destructor waits.
        if (t_.cancelada_ || t_.encerrando_) {
            return 0;
        }
        int resposta = 0;
        // The target t_ belongs to the window's thread, so f runs there while this thread blocks
        // until it returns, its int stored in resposta.
        QMetaObject::invokeMethod(&t_, f, Qt::BlockingQueuedConnection, &resposta);
        return resposta;
    }

    TrabalhoImportacao& t_;
};

TrabalhoImportacao::TrabalhoImportacao(CRAZUDADoc* documento, QObject* pai)
    : QThread(pai), doc_(documento) {
    // The session identity is copied now, on the window's thread, so the work thread never reads
    // the document for it.
    sessao_.empresa = documento->Empresa();
    sessao_.usuario = documento->Usuario();
    sessao_.sessao = documento->Sessao();
}

TrabalhoImportacao::~TrabalhoImportacao() {
    // encerrando_ first stops new blocking calls into the window; encerra_ under the mutex then
    // wakes run's wait, and wait() returns once the current preview or import has ended.
    encerrando_ = true;
    {
        std::lock_guard<std::mutex> lock(trava_);
        encerra_ = true;
    }
    pedido_.notify_all();
    wait();
}

void TrabalhoImportacao::PedePrevia(PedidoImportacao pedido, uint64_t numero) {
    pedido.simular = true;
    {
        std::lock_guard<std::mutex> lock(trava_);
        // emplace replaces a preview not yet taken by run, so only the latest request is worked
        // on; asking for previews 3 and 4 quickly may bring back only 4.
        previa_.emplace(std::move(pedido), numero);
    }
    pedido_.notify_all();
}

void TrabalhoImportacao::PedeImportacao(PedidoImportacao pedido) {
    pedido.simular = false;
    // Cleared on the window's thread before the request is queued, so the cancel of an earlier
    // import does not carry over.
    cancelada_ = false;
    {
        std::lock_guard<std::mutex> lock(trava_);
        previa_.reset();
        importacao_ = std::move(pedido);
    }
    pedido_.notify_all();
}

void TrabalhoImportacao::Cancela() {
    cancelada_ = true;
}

void TrabalhoImportacao::InformaProgresso(FaseImportacao fase, uint64_t feitas, uint64_t total) {
    // Queued to this object, which belongs to the window's thread, so the signal is emitted there
    // and the work thread does not wait.
    QMetaObject::invokeMethod(
        this, [this, fase, feitas, total] { emit Progresso(fase, feitas, total); },
        Qt::QueuedConnection);
}

void TrabalhoImportacao::run() {
    Servidor servidor;
    for (;;) {
        std::optional<PedidoImportacao> importacao;
        std::optional<std::pair<PedidoImportacao, uint64_t>> previa;
        {
            std::unique_lock<std::mutex> lock(trava_);
            // Shutdown wins over pending requests; otherwise the import is taken first, and a
            // preview asked for after it stays queued for the next round.
            pedido_.wait(lock, [this] { return encerra_ || importacao_ || previa_; });
            if (encerra_) {
                break;
            }
            importacao.swap(importacao_);
            if (!importacao) {
                previa.swap(previa_);
            }
        }
        if (importacao) {
            const FimImportacao fim = Importa(*importacao, servidor);
            // fim is copied into the lambda, since the local is gone before the window's thread
            // runs it.
            QMetaObject::invokeMethod(
                this, [this, fim] { emit ImportacaoTerminada(fim); }, Qt::QueuedConnection);
        } else {
            auto resultado = Previa(std::move(previa->first), servidor);
            const uint64_t numero = previa->second;
            QMetaObject::invokeMethod(
                this, [this, numero, resultado] { emit PreviaPronta(numero, resultado); },
                Qt::QueuedConnection);
        }
    }
    // Finalised here, on the thread that created it, after the loop has stopped.
    if (servidor.extrato) {
        servidor.extrato->Finaliza();
    }
}

HRESULT TrabalhoImportacao::CriaServidor(Servidor& servidor, ChamadaServidor* chamada) {
    // Only a complete pair is reused; otherwise both objects are made again from scratch.
    if (servidor.extrato && servidor.leiautes) {
        return S_OK;
    }
    servidor = Servidor{};
    *chamada = kCriaExtrato;
    // chamada names the step in progress, so on failure it tells which creation failed.
    HRESULT hr = AbreExtrato(sessao_, &servidor.extrato);
    if (SUCCEEDED(hr)) {
        *chamada = kCriaLeiautes;
        hr = AbreLeiautes(&servidor.leiautes);
    }
    if (FAILED(hr)) {
        // No partial pair is kept, so the next request retries both creations.
        servidor = Servidor{};
    }
    return hr;
}

std::shared_ptr<const PreviaImportacao> TrabalhoImportacao::Previa(PedidoImportacao pedido,
                                                                   Servidor& servidor) {
    auto previa = std::make_shared<PreviaImportacao>();
    InteracaoPrevia interacao(*previa);
    ChamadaServidor chamada{};
    // A failed creation yields a preview holding only that result in falhas.
    if (const HRESULT hr = CriaServidor(servidor, &chamada); FAILED(hr)) {
        previa->falhas.push_back(hr);
        return previa;
    }
    // The preview calls the same import on the session's statement object directly, relying on the
    // request's simular flag set by PedePrevia.
    ContasDaSuite contas(sessao_.empresa, sessao_.usuario, sessao_.sessao);
    const ResultadoImportacao r =
        ImportaExtratos(pedido, *servidor.extrato, *servidor.leiautes, contas, interacao);
    previa->porTransacao = r.porTransacao;
    previa->situacao = r.situacao;
    return previa;
}

FimImportacao TrabalhoImportacao::Importa(const PedidoImportacao& pedido, Servidor& servidor) {
    FimImportacao fim;
    ChamadaServidor chamada{};
    if (const HRESULT hr = CriaServidor(servidor, &chamada); FAILED(hr)) {
        // Creation failures are reported the same way as the import's own server failures.
        Interacao(*this).InformaErroServidor(hr, chamada.codigo, chamada.grupo);
        return fim;
    }
    bool aberta = true;
    std::string motivo;
    const auto trava = EsperaTrava::Toma(
        sessao_.empresa, cancelada_, [this] { InformaProgresso(FaseImportacao::Aguardando, 0, 0); },
        &aberta, &motivo);
    if (!trava) {
        // Without the lock, fim is cancelled if the person gave up waiting; when the lock could
        // not be had, a warning says why, and executada stays false in both cases.
        fim.cancelada = cancelada_;
        if (!aberta) {
            Interacao(*this).Avisa({"Importação",
                                    "Não foi possível garantir que só esta importação grave nos "
                                    "extratos da empresa: " +
                                        motivo + ". Nada foi importado."});
        }
        return fim;
    }
    fim.executada = true;
    // Writes through the same server object; the lock stays held through trava until this function
    // returns.
    ExtratoDesfazivel extrato(*servidor.extrato, cancelada_);
    ContasDaSuite contas(sessao_.empresa, sessao_.usuario, sessao_.sessao);
    Interacao interacao(*this);
    fim.resultado = ImportaExtratos(pedido, extrato, *servidor.leiautes, contas, interacao);
    // Checked after the import returns, so a cancel arriving at any point before here, even after
    // the last write, still undoes every entry.
    if (!cancelada_) {
        return fim;
    }
    fim.cancelada = true;
    // Counted before Desfaz: with 1000 written and 3 left, removidos becomes 997.
    const size_t gravados = extrato.Gravados();
    fim.naoRemovidos = extrato.Desfaz(
        [this](size_t feitos, size_t total) {
            // Reports at each multiple of kIntervaloDesfazer and on the last entry; with 600 to
            // remove, at 256, 512 and 600.
            if (feitos % kIntervaloDesfazer == 0 || feitos == total) {
                InformaProgresso(FaseImportacao::Desfazendo, feitos, total);
            }
        },
        &fim.falhaRemocao);
    fim.removidos = gravados - fim.naoRemovidos;
    // The errors file of an import that was undone would speak of entries that are not there.
    if (!fim.resultado.arquivoErros.empty()) {
        std::error_code erro;
        // The error_code overload does not throw; a file already gone or not removable is left as
        // it is.
        std::filesystem::remove(fim.resultado.arquivoErros, erro);
    }
    return fim;
}
