/*
 * Grants a desktop a company's import lock. It checks that the company belongs to this
 * installation, opens its lock file and tries an exclusive flock. On success it hands out a
 * counted capability that owns the descriptor, and destroying that capability closes the
 * descriptor and drops the lock.
 */
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/trava_importacao_arquivo.h"
#include "foundation/trava_limitada.h"
#include "server/host/rpc/suite_servers.h"
#include "server/host/rpc/suite_servers_sessao.h"
#include "server/host/rpc/wire.h"

namespace rivedu {

namespace {

// A company's import lock taken for a desktop: the lock file held open and locked while the
// capability lives.
class ServidorTravaImportacao final : public ServidorContado<wire::TravaImportacao::Server> {
  public:
    ServidorTravaImportacao(int fd, ContadorObjetos& contador)
        : ServidorContado(contador), fd_(fd) {}
    ~ServidorTravaImportacao() { ::close(fd_); }

  private:
    int fd_;
};

}  // namespace

kj::Promise<void> ServidorSuite::travaImportacao(TravaImportacaoContext contexto) {
    std::string empresa;
    if (!LeTexto(contexto.getParams().getBsEmpresa(), &empresa)) {
        return Responde(contexto, E_INVALIDARG);
    }
    // Only a company of this installation has a lock here.
    std::vector<std::string> empresas;
    if (const HRESULT hr = EmpresasDoServidor("CL", empresas); FAILED(hr)) {
        return Responde(contexto, hr);
    }
    if (std::find(empresas.begin(), empresas.end(), empresa) == empresas.end()) {
        return Responde(contexto, SUITE_E_EMPRESA);
    }
    auto r = contexto.getResults();
    std::string erro;
    const int fd = AbreArquivoTravaImportacao(empresa, erro);
    if (fd < 0) {
        r.setQuem(erro);
        r.setHr(E_FAIL);
        return kj::READY_NOW;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK. That case answers S_FALSE
    // naming the holder; any other failure answers E_FAIL with the error text.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before QuemTrava or strerror can overwrite it.
        const int falha = errno;
        r.setQuem(falha == EWOULDBLOCK ? QuemTrava(fd) : std::string(std::strerror(falha)));
        r.setHr(falha == EWOULDBLOCK ? S_FALSE : E_FAIL);
        ::close(fd);
        return kj::READY_NOW;
    }
    // When the process takes no new objects, no capability will own the descriptor, so it is
    // closed here.
    if (!contador_.Criado()) {
        ::close(fd);
        r.setHr(RPC_S_SERVER_UNAVAILABLE_HR);
        return kj::READY_NOW;
    }
    r.setTrava(kj::heap<ServidorTravaImportacao>(fd, contador_));
    r.setHr(S_OK);
    return kj::READY_NOW;
}

}  // namespace rivedu
