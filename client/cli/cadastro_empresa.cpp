#include "client/cli/cadastro_empresa.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/cli/contas_suite.h"
#include "foundation/suite/conexao_filial.h"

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
