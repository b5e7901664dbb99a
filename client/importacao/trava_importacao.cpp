/*
 * Serializes the imports of one company. Toma first tries to create the server service; when that
 * works, TomaNoServidor asks TryLock every 200 ms for up to ten minutes. Otherwise Toma opens the
 * company's lock file and takes an exclusive flock, first without waiting and then through
 * TomaTravaLimitada with the same ten-minute bound. The lock held lives in remota_ or fd_ for the
 * object's lifetime, and on failure erro_ holds the text that Erro() returns.
 */
#include "client/importacao/trava_importacao.h"

#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "foundation/trava_importacao_arquivo.h"
#include "foundation/trava_limitada.h"

namespace {

// The longest an import waits for the one before it.
constexpr auto kEsperaMaxima = std::chrono::minutes(10);
// How often a desktop asks its server again for a lock another import holds.
constexpr auto kIntervaloServidor = std::chrono::milliseconds(200);

// Message for a wait given up, naming the holder `quem` as the lock reported it.
std::string NaoTerminou(const std::string& quem) {
    return "outra importação desta empresa (" + quem + ") não terminou em " +
           std::to_string(kEsperaMaxima.count() / 60) + " minutos";
}

}  // namespace

// Closing the descriptor drops the flock taken in Toma; fd_ stays -1 on the server path and after
// a failed wait, so nothing is closed then.
TravaImportacao::~TravaImportacao() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TravaImportacao::Toma(const std::string& empresa, const std::function<void()>& aguardando) {
    // Once the service is created the local file is never used: the result depends on the server
    // alone.
    if (std::unique_ptr<ICompanyImportLock> remota; SUCCEEDED(CriaServico(remota))) {
        return TomaNoServidor(std::move(remota), empresa, aguardando);
    }
    fd_ = AbreArquivoTravaImportacao(empresa, erro_);
    if (fd_ < 0) {
        return false;
    }
    // The try without waiting comes first, so `aguardando` runs only when another process really
    // holds the lock.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (aguardando) {
        aguardando();
    }
    if (TomaTravaLimitada(fd_, true, kEsperaMaxima)) {
        return true;
    }
    // The holder is read while fd_ is still open; fd_ is then reset to -1 so the destructor does
    // not close it a second time.
    erro_ = NaoTerminou(QuemTrava(fd_));
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool TravaImportacao::TomaNoServidor(std::unique_ptr<ICompanyImportLock> remota,
                                     const std::string& empresa,
                                     const std::function<void()>& aguardando) {
    // The deadline is on the steady clock, so a change of the wall clock neither shortens nor
    // stretches the wait.
    const auto fim = std::chrono::steady_clock::now() + kEsperaMaxima;
    bool avisado = false;
    for (;;) {
        std::string quem;
        const HRESULT hr = remota->TryLock(empresa, quem);
        // Only S_OK grants the lock, and keeping the interface in remota_ keeps it for this
        // object's life; another success code means it is held elsewhere, so the loop retries.
        if (hr == S_OK) {
            remota_ = std::move(remota);
            return true;
        }
        if (FAILED(hr)) {
            char codigo[16];
            std::snprintf(codigo, sizeof codigo, "0x%08X", static_cast<uint32_t>(hr));
            const char* motivo = hr == RPC_S_SERVER_UNAVAILABLE_HR ? "o servidor não respondeu"
                                                                   : "o servidor não deu a trava";
            // A text sent by the server in `quem` replaces the generic reason; the HRESULT follows
            // in hexadecimal.
            erro_ = (quem.empty() ? std::string(motivo) : quem) + " (" + codigo + ")";
            return false;
        }
        if (std::chrono::steady_clock::now() >= fim) {
            erro_ = NaoTerminou(quem);
            return false;
        }
        if (!avisado && aguardando) {
            aguardando();
        }
        // Set after the first refusal, so `aguardando` runs at most once across all retries.
        avisado = true;
        std::this_thread::sleep_for(kIntervaloServidor);
    }
}
