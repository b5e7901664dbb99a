/*
 * Builds the chart's initialisation record from a session's company, user and session number, and
 * opens the chart with it. Also reads accounts and turns fixed-width Windows-1252 fields into
 * trimmed UTF-8.
 */
#include "server/reports/comum/servicos_relatorio.h"

#include <algorithm>
#include <cstring>

#include "foundation/text.h"

REG_INICIALIZA_PLANO RegistroInicializaPlano(const std::string& empresa, uint16_t usuario,
                                             int32_t sessao) {
    REG_INICIALIZA_PLANO reg{};
    // The company name is cut so that at least the record's last byte stays zero.
    std::memcpy(reg.cEmpresa, empresa.data(), std::min(empresa.size(), sizeof reg.cEmpresa - 1));
    reg.iUsuario = usuario;
    reg.lNumeroSessao = sessao;
    reg.cModo = 'C';
    return reg;
}

REG_INICIALIZA_PLANO RegistroInicializaPlano(const CCNSBase& sessao) {
    return RegistroInicializaPlano(sessao.NomeEmpresa(), sessao.Usuario(), sessao.NumeroSessao());
}

HRESULT AbrePlano(const CCNSBase& sessao, std::unique_ptr<ITQCN_Plano>& plano) {
    return AbrePlano(sessao.NomeEmpresa(), sessao.Usuario(), sessao.NumeroSessao(), plano);
}

HRESULT AbrePlano(const std::string& empresa, uint16_t usuario, int32_t sessao,
                  std::unique_ptr<ITQCN_Plano>& plano) {
    const REG_INICIALIZA_PLANO reg = RegistroInicializaPlano(empresa, usuario, sessao);
    return CriaEInicializa(plano, [&](ITQCN_Plano& p) { return p.Inicializa(reg); });
}

HRESULT LeConta(ITQCN_Plano& plano, uint16_t iConta, ContaLida& conta) {
    REG_CONTA_PLANO reg{};
    const HRESULT hr = plano.LeEspecial(iConta, reg);
    if (FAILED(hr)) {
        // On failure both texts are reset to empty.
        conta = {};
        return hr;
    }
    conta.codigo = TextoDoCampo(reg.cCodigo);
    conta.nome = TextoDoCampo(reg.cNome);
    return hr;
}

std::string TextoDoCampo(const char* campo, size_t tamanho) {
    // strnlen stops at the field size when no zero byte is found.
    std::string texto(campo, strnlen(campo, tamanho));
    // A field of blanks alone gives npos + 1, which is 0, so everything is erased.
    texto.erase(texto.find_last_not_of(' ') + 1);
    return Cp1252ParaUtf8(texto);
}
