#include "client/cli/cadastro_empresa.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "client/sessao/contas_suite.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/text.h"

bool FilialCadastrada(const IdentidadeSessao& id, uint16_t filial) {
    CConexaoFilial filiais;
    REG_FILIAL registro{};
    if (filiais.Inicializa(id.empresa, id.usuario, id.sessao) < 0 ||
        filiais.Le(filial, registro) != 0) {
        std::fprintf(stderr, "conciliacao: a filial %u não está cadastrada na empresa %s\n",
                     unsigned{filial}, id.empresa.c_str());
        return false;
    }
    return true;
}

bool ContaBancariaCadastrada(const IdentidadeSessao& id, uint32_t conta) {
    ContasDaSuite contas(id.empresa, id.usuario, id.sessao);
    std::vector<ContaBancaria> lista;
    const HRESULT hr = contas.ListaContas(&lista);
    if (SUCCEEDED(hr) && std::any_of(lista.begin(), lista.end(), [conta](const ContaBancaria& c) {
            return c.conta == conta;
        })) {
        return true;
    }
    std::fprintf(stderr,
                 "conciliacao: a conta %u não é uma conta bancária cadastrada na empresa %s\n",
                 conta, id.empresa.c_str());
    return false;
}

std::string RazaoSocial(const IdentidadeSessao& id) {
    std::unique_ptr<ICompanyParameters> parametros;
    REG_EMPRESA empresa{};
    if (FAILED(CriaEInicializa(parametros,
                               [&](ICompanyParameters& p) {
                                   return p.Inicializa(id.empresa, id.usuario, id.sessao);
                               })) ||
        FAILED(parametros->ReadCompany(empresa))) {
        return id.empresa;
    }
    const std::string nome(empresa.cRazaoSocial,
                           strnlen(empresa.cRazaoSocial, sizeof empresa.cRazaoSocial));
    return nome.empty() ? id.empresa : Cp1252ParaUtf8(nome);
}
