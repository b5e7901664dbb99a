// Releasing a proxy releases its object in the server at once.
#include "server/host/rpc/proxies.h"

namespace rivedu {

ProxyConciliacao::~ProxyConciliacao() {
    objeto_.reset();
    conexao_->Processa();
}

ProxyPropriedadesCBN::~ProxyPropriedadesCBN() {
    objeto_.reset();
    conexao_->Processa();
}

ProxyExtrato::~ProxyExtrato() {
    objeto_.reset();
    conexao_->Processa();
}

ProxyImportacaoCBN::~ProxyImportacaoCBN() {
    objeto_.reset();
    conexao_->Processa();
}

ProxyMestre::~ProxyMestre() {
    objeto_.reset();
    conexao_->Processa();
}

}  // namespace rivedu
