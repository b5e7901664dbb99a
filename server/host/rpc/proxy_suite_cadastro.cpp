/*
 * Implements the parameter, history and history-permission proxies over objects created by the
 * server's Suite, each call a blocking request run through objeto_.Chama. Single-number answers go
 * through ChamaNumero, which zeroes the output before asking, so it reads 0 whenever no answer is
 * copied in. Record and text outputs are reset before the request and filled by RecebeRegistro or
 * RecebeTexto, whose result becomes the method's.
 */
#include "server/host/rpc/suite_proxies_cadastro.h"

#include <algorithm>

#include "server/host/rpc/suite_proxies_molde.h"

namespace rivedu {

namespace {

// A call of `pedido(objeto)` that answers one number, copied into `*saida` (0 until then);
// E_POINTER for a null `saida`.
template <class Cliente, class T, class Pedido, class Le>
HRESULT ChamaNumero(ObjetoSuiteRemoto<Cliente>& objeto, T* saida, const Pedido& pedido,
                    const Le& le) {
    if (saida == nullptr) {
        return E_POINTER;
    }
    *saida = T{};
    return objeto.Chama([&](Cliente& o, kj::WaitScope& espera) -> HRESULT {
        // pedido builds the request from the client and le picks the answered field, so one
        // template serves every numeric getter below.
        auto resposta = pedido(o).send().wait(espera);
        *saida = le(resposta);
        return resposta.getHr();
    });
}

}  // namespace

HRESULT ProxySuiteParametros::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                         int32_t lNumeroSessao) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaParametrosRequest().send(); }, bsEmpresa,
        iUsuario, lNumeroSessao);
}

HRESULT ProxySuiteParametros::PeriodStart(uint16_t* iData) {
    return ChamaNumero(
        objeto_, iData, [](auto& o) { return o.periodStartRequest(); },
        [](auto& r) { return r.getIData(); });
}

HRESULT ProxySuiteParametros::PeriodEnd(uint16_t* iData) {
    return ChamaNumero(
        objeto_, iData, [](auto& o) { return o.periodEndRequest(); },
        [](auto& r) { return r.getIData(); });
}

HRESULT ProxySuiteParametros::Refresh() {
    return objeto_.Chama([&](wire::SuiteParametros::Client& o, kj::WaitScope& espera) {
        return o.refreshRequest().send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteParametros::ReadCompany(REG_EMPRESA& reg) {
    // Reset first so a failed call leaves a default REG_EMPRESA rather than earlier contents.
    reg = REG_EMPRESA{};
    return objeto_.Chama([&](wire::SuiteParametros::Client& o, kj::WaitScope& espera) {
        auto resposta = o.readCompanyRequest().send().wait(espera);
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuiteParametros::FourDigitYear(int32_t* bAnoQuatroDigitos) {
    return ChamaNumero(
        objeto_, bAnoQuatroDigitos, [](auto& o) { return o.fourDigitYearRequest(); },
        [](auto& r) { return r.getBAnoQuatroDigitos(); });
}

HRESULT ProxySuiteParametros::Permission(int32_t* bPermissao) {
    return ChamaNumero(
        objeto_, bPermissao, [](auto& o) { return o.permissionRequest(); },
        [](auto& r) { return r.getBPermissao(); });
}

HRESULT ProxySuiteHistorico::Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                                        int32_t lNumeroSessao) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaHistoricoRequest().send(); }, bsEmpresa,
        iUsuario, lNumeroSessao);
}

HRESULT ProxySuiteHistorico::Le(uint16_t iHistorico, REG_HISTORICO& reg) {
    reg = REG_HISTORICO{};
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        auto pedido = o.leRequest();
        pedido.setIHistorico(iHistorico);
        auto resposta = pedido.send().wait(espera);
        return RecebeRegistro(resposta.getReg(), resposta.getHr(), reg);
    });
}

HRESULT ProxySuiteHistorico::GetQuantidadeHistoricos(int32_t* n) {
    return ChamaNumero(
        objeto_, n, [](auto& o) { return o.getQuantidadeHistoricosRequest(); },
        [](auto& r) { return r.getN(); });
}

// SelectHistory, AbreEspecial, LeEspecial and FechaEspecial send at most an index and return just
// the server's code.
HRESULT ProxySuiteHistorico::SelectHistory(int32_t i) {
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        auto pedido = o.selectHistoryRequest();
        pedido.setI(i);
        return pedido.send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteHistorico::AbreEspecial() {
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        return o.abreEspecialRequest().send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteHistorico::LeEspecial(int32_t i) {
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        auto pedido = o.leEspecialRequest();
        pedido.setI(i);
        return pedido.send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteHistorico::GetNome(std::string* bsNome) {
    // Same null rule as ChamaNumero: E_POINTER, and no request is sent.
    if (bsNome == nullptr) {
        return E_POINTER;
    }
    bsNome->clear();
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        auto resposta = o.getNomeRequest().send().wait(espera);
        return RecebeTexto(resposta.getBsNome(), resposta.getHr(), bsNome);
    });
}

HRESULT ProxySuiteHistorico::FechaEspecial() {
    return objeto_.Chama([&](wire::SuiteHistorico::Client& o, kj::WaitScope& espera) {
        return o.fechaEspecialRequest().send().wait(espera).getHr();
    });
}

HRESULT ProxySuitePermissaoHistorico::Inicializa(const std::string& bsEmpresa) {
    // Only the company name is sent at creation, so this uses the InicializaRemoto overload whose
    // lambda fills the request.
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaPermissaoHistoricoRequest().send(); },
        [&](auto& pedido) { pedido.setBsEmpresa(bsEmpresa); });
}

HRESULT ProxySuitePermissaoHistorico::RestrictedHistories(uint16_t iUsuario,
                                                          std::span<int16_t> codigos) {
    // Every slot starts at 0, so on any early return the span holds no stale codes.
    std::fill(codigos.begin(), codigos.end(), int16_t{0});
    return objeto_.Chama(
        [&](wire::SuitePermissaoHistorico::Client& o, kj::WaitScope& espera) -> HRESULT {
            auto pedido = o.restrictedHistoriesRequest();
            pedido.setIUsuario(iUsuario);
            // Asks for as many codes as the span holds, capped at kMaiorLista + 1: a span of 5
            // asks for 5, while a span longer than kMaiorLista asks for kMaiorLista + 1.
            pedido.setQuantidade(
                static_cast<uint32_t>(std::min<size_t>(codigos.size(), kMaiorLista + 1)));
            auto resposta = pedido.send().wait(espera);
            auto lista = resposta.getCodigos();
            // A failure that brings no codes passes the server's code on unchanged.
            if (FAILED(resposta.getHr()) && lista.size() == 0) {
                return resposta.getHr();
            }
            // Any other answer must match the span's length exactly; a shorter or longer list
            // gives E_INVALIDARG and leaves the zeros.
            if (lista.size() != codigos.size()) {
                return E_INVALIDARG;
            }
            for (unsigned i = 0; i < lista.size(); ++i) {
                codigos[i] = lista[i];
            }
            // A failing code that came with a full list is still returned, after the codes are
            // copied.
            return resposta.getHr();
        });
}

}  // namespace rivedu
