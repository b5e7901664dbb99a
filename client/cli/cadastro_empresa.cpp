/*
 * Checks a command's branch and bank account against the company's registers, and reads the
 * company's corporate name. Each check opens its own connection with the session's company, user
 * and session. A failure to open or to list is treated like a missing record, so it prints the
 * same error on standard error and answers false. `RazaoSocial` never fails: it falls back to the
 * company identifier.
 */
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

bool FilialInformada(const IdentidadeSessao& id, uint32_t informada, uint16_t* filial) {
    CConexaoFilial filiais;
    // If the branch service cannot be initialised, `servidor` stays null and the function goes
    // straight to the "not registered" message.
    ITQCN_Filial* servidor = filiais.Inicializa(id.empresa, id.usuario, id.sessao) < 0
                                 ? nullptr
                                 : filiais.GetInterface();
    uint16_t quantidade = 0;
    if (servidor != nullptr && SUCCEEDED(servidor->CountBranches(&quantidade))) {
        uint16_t peloNumero = 0;
        // `f != 0` stops the loop if `f` wraps past 65535 when the count is at its maximum.
        // Branches whose record cannot be read are skipped rather than ending the search.
        for (uint16_t f = 1; f != 0 && f <= quantidade; ++f) {
            REG_FILIAL registro{};
            if (servidor->Le(f, registro) != S_OK) {
                continue;
            }
            // A code match wins at once. A match on the internal number is only remembered as a
            // fallback. For example, --filial 2 with branch 2 coded 20 and no branch coded 2 gives
            // 2, but if some branch has code 2, that branch wins.
            if (registro.iCodigo == informada) {
                *filial = f;
                return true;
            }
            peloNumero = f == informada ? f : peloNumero;
        }
        if (peloNumero != 0) {
            *filial = peloNumero;
            return true;
        }
    }
    std::fprintf(stderr, "conciliacao: a filial %u não está cadastrada na empresa %s\n", informada,
                 id.empresa.c_str());
    return false;
}

bool ContaBancariaCadastrada(const IdentidadeSessao& id, uint32_t conta) {
    ContasDaSuite contas(id.empresa, id.usuario, id.sessao);
    std::vector<ContaBancaria> lista;
    const HRESULT hr = contas.ListaContas(&lista);
    // A failed listing counts as "not registered", so an unreachable account service blocks the
    // command instead of letting it through.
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
        // If the parameters service cannot be created or initialised, or the company record cannot
        // be read, the identifier given on the command line is used.
        return id.empresa;
    }
    // The length is capped by `strnlen` because the fixed-size field need not end with a
    // terminator.
    const std::string nome(empresa.cRazaoSocial,
                           strnlen(empresa.cRazaoSocial, sizeof empresa.cRazaoSocial));
    return nome.empty() ? id.empresa : Cp1252ParaUtf8(nome);
}
