/*
 * Runs the import lock's RPC work on one process-wide thread. TryLock and the destructor each hand
 * a task to LinhaDasTravas, which runs one task at a time and returns its HRESULT to the blocked
 * caller. The lock keeps its connection in `conexao_`, and keeps the remote lock capability in
 * `tomada_` once the server grants it. Both are touched here only inside those tasks.
 */
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "server/host/rpc/suite_proxies_sessao.h"

namespace rivedu {

namespace {

// The thread where the process's import locks work. Made on first use and never destroyed, as
// the threads' event loops are not: a lock may be let go during program exit.
class LinhaDasTravas {
  public:
    static LinhaDasTravas& DoProcesso() {
        static LinhaDasTravas* linha = new LinhaDasTravas();
        return *linha;
    }

    // Runs `tarefa` on the thread and waits for its answer; one caller at a time.
    HRESULT Executa(const std::function<HRESULT()>& tarefa) {
        // `vez_` is held for the whole call, so a second Executa waits until the first has its
        // answer. This keeps `tarefa_` and `resposta_` from being overwritten while a task runs.
        std::lock_guard<std::mutex> vez(vez_);
        std::unique_lock<std::mutex> trava(mutex_);
        // Points at the caller's function, which outlives the wait below. The answer is reset
        // before the notify so the previous result cannot satisfy this wait.
        tarefa_ = &tarefa;
        resposta_.reset();
        mudou_.notify_all();
        mudou_.wait(trava, [this] { return resposta_.has_value(); });
        return *resposta_;
    }

  private:
    LinhaDasTravas() {
        // Detached: nothing joins the worker, just as nothing destroys this object.
        std::thread([this] { Trabalha(); }).detach();
    }

    void Trabalha() {
        for (;;) {
            std::unique_lock<std::mutex> trava(mutex_);
            // The task pointer is taken and cleared under the lock. The lock is then released
            // while the task runs, so a task that blocks on RPC does not hold `mutex_`.
            mudou_.wait(trava, [this] { return tarefa_ != nullptr; });
            const std::function<HRESULT()>* tarefa = tarefa_;
            tarefa_ = nullptr;
            trava.unlock();
            const HRESULT hr = (*tarefa)();
            trava.lock();
            // The result is published under the lock. notify_all wakes the waiting Executa, whose
            // predicate then sees a value.
            resposta_ = hr;
            mudou_.notify_all();
        }
    }

    std::mutex vez_;
    std::mutex mutex_;
    std::condition_variable mudou_;
    const std::function<HRESULT()>* tarefa_ = nullptr;
    std::optional<HRESULT> resposta_;
};

}  // namespace

ProxyTravaImportacao::~ProxyTravaImportacao() {
    // A lock that never got a connection has nothing to release.
    if (!conexao_) {
        return;
    }
    // On the lock thread, the capability is dropped first and Processa is called on the
    // connection. Only after that is the connection itself dropped.
    LinhaDasTravas::DoProcesso().Executa([this] {
        if (tomada_) {
            tomada_.reset();
            conexao_->Processa();
        }
        conexao_.reset();
        return S_OK;
    });
}

HRESULT ProxyTravaImportacao::TryLock(const std::string& empresa, std::string& quem) {
    quem.clear();
    return LinhaDasTravas::DoProcesso().Executa([&]() -> HRESULT {
        // Already held: S_OK, with no new request.
        if (tomada_) {
            return S_OK;
        }
        // Each attempt takes a new connection from ConexaoDoServidor, replacing any earlier one.
        conexao_ = ConexaoDoServidor();
        if (!conexao_) {
            return RPC_S_SERVER_UNAVAILABLE_HR;
        }
        const HRESULT hr = conexao_->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto pedido =
                conexao_->Fabrica().suiteRequest().send().getSuite().travaImportacaoRequest();
            pedido.setBsEmpresa(empresa);
            auto resposta = pedido.send().wait(espera);
            // When LeTexto rejects the holder's name, `quem` is left empty rather than partly
            // filled.
            if (!LeTexto(resposta.getQuem(), &quem)) {
                quem.clear();
            }
            // Only an exact S_OK keeps the capability. Other success codes are returned without
            // it.
            if (resposta.getHr() == S_OK) {
                tomada_ = std::make_unique<wire::TravaImportacao::Client>(resposta.getTrava());
            }
            return resposta.getHr();
        });
        // A dropped connection is reported to the caller as an unavailable server.
        return hr == RPC_E_DISCONNECTED ? RPC_S_SERVER_UNAVAILABLE_HR : hr;
    });
}

}  // namespace rivedu
