#include "server/host/rpc/suite_proxies_sessao.h"

namespace rivedu {

ProxyTravaImportacao::ProxyTravaImportacao() : linha_([this] { Trabalha(); }) {}

ProxyTravaImportacao::~ProxyTravaImportacao() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        encerra_ = true;
    }
    mudou_.notify_all();
    linha_.join();
}

HRESULT ProxyTravaImportacao::TryLock(const std::string& empresa, std::string& quem) {
    std::unique_lock<std::mutex> trava(mutex_);
    pedido_ = empresa;
    resposta_.reset();
    mudou_.notify_all();
    mudou_.wait(trava, [this] { return resposta_.has_value(); });
    quem = resposta_->second;
    return resposta_->first;
}

void ProxyTravaImportacao::Trabalha() {
    std::shared_ptr<ConexaoCliente> conexao;
    std::unique_ptr<wire::TravaImportacao::Client> tomada;
    for (;;) {
        std::unique_lock<std::mutex> trava(mutex_);
        mudou_.wait(trava, [this] { return encerra_ || pedido_.has_value(); });
        if (encerra_) {
            break;
        }
        const std::string empresa = std::move(*pedido_);
        pedido_.reset();
        trava.unlock();
        HRESULT hr = S_OK;
        std::string quem;
        if (!tomada) {
            conexao = ConexaoDoServidor();
            hr = !conexao ? RPC_S_SERVER_UNAVAILABLE_HR
                          : conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
                                auto pedido = conexao->Fabrica()
                                                  .suiteRequest()
                                                  .send()
                                                  .getSuite()
                                                  .travaImportacaoRequest();
                                pedido.setBsEmpresa(empresa);
                                auto resposta = pedido.send().wait(espera);
                                if (!LeTexto(resposta.getQuem(), &quem)) {
                                    quem.clear();
                                }
                                if (resposta.getHr() == S_OK) {
                                    tomada = std::make_unique<wire::TravaImportacao::Client>(
                                        resposta.getTrava());
                                }
                                return resposta.getHr();
                            });
            hr = hr == RPC_E_DISCONNECTED ? RPC_S_SERVER_UNAVAILABLE_HR : hr;
        }
        trava.lock();
        resposta_.emplace(hr, std::move(quem));
        mudou_.notify_all();
    }
    if (tomada) {
        tomada.reset();
        conexao->Processa();
    }
}

}  // namespace rivedu
