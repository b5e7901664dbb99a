/*
 * Reads three company registers for the customer and supplier reports, each through its own server
 * set up with the context's company, user and session. LeNomesHistoricos gives history names by
 * number. LeFiliaisRelatorio gives branches by number. LeLinhasDocumento gives, per history code,
 * the complement line that holds the document number, taken from the master record's tables. Each
 * function starts its output afresh, so a failure leaves it empty, partial or all zero.
 */
#include "server/reports/clientes/cadastros_clientes.h"

#include <memory>

#include "foundation/suite/filial.h"
#include "foundation/suite/historico.h"
#include "server/reports/clientes/contexto_clientes.h"
#include "server/reports/comum/servicos_relatorio.h"
#include "server/settings/mestre_base.h"

namespace {

// Size of the table indexed by history code; codes at or above it are skipped.
constexpr size_t kCodigosHistorico = 32768;

// The 80 entries of one side's tables: the first 50 and then the 30 of the second block.
template <size_t N1, size_t N2>
void CopiaTabelas(const uint16_t (&codigos1)[N1], const uint8_t (&linhas1)[N1],
                  const uint16_t (&codigos2)[N2], const uint8_t (&linhas2)[N2],
                  LinhasDocumento& linhas) {
    // Walks the first arrays, then the second: with N1 = 50, i = 52 reads codigos2[2]. The first
    // code 0 ends the copy, so nothing after it is read.
    for (size_t i = 0; i < N1 + N2; ++i) {
        const uint16_t codigo = i < N1 ? codigos1[i] : codigos2[i - N1];
        if (codigo == 0) {
            return;
        }
        if (codigo < kCodigosHistorico) {
            linhas[codigo] = i < N1 ? linhas1[i] : linhas2[i - N1];
        }
    }
}

}  // namespace

HRESULT LeNomesHistoricos(const CContextoClientes& contexto, std::vector<std::string>& nomes) {
    nomes.clear();
    std::unique_ptr<ITQCN_Historico> historicos;
    HRESULT hr = CriaEInicializa(historicos, [&](ITQCN_Historico& h) {
        return h.Inicializa(contexto.Empresa(), contexto.Usuario(), contexto.Sessao());
    });
    // n is the highest history number and the loop includes it, giving n + 1 names. It stays -1,
    // so no names, when the count cannot be read.
    int32_t n = -1;
    if (SUCCEEDED(hr)) {
        hr = historicos->GetQuantidadeHistoricos(&n);
    }
    for (int32_t i = 0; SUCCEEDED(hr) && i <= n; ++i) {
        std::string nome;
        hr = historicos->SelectHistory(i);
        if (SUCCEEDED(hr)) {
            hr = historicos->GetNome(&nome);
        }
        // History 0 always gets "*". A history whose select or name fails still gets an entry
        // (empty) before the loop stops.
        nomes.push_back(i == 0 ? std::string("*") : std::move(nome));
    }
    return hr;
}

HRESULT LeFiliaisRelatorio(const CContextoClientes& contexto,
                           std::vector<FilialRelatorio>& filiais) {
    filiais.clear();
    std::unique_ptr<ITQCN_Filial> servidor;
    const HRESULT hr = CriaEInicializa(servidor, [&](ITQCN_Filial& f) {
        return f.Inicializa(contexto.Empresa(), contexto.Usuario(), contexto.Sessao());
    });
    if (FAILED(hr)) {
        return hr;
    }
    uint16_t n = 0;
    servidor->CountBranches(&n);
    // Slot 0 is never filled, so index i is branch i. If CountBranches leaves n at 0, only that
    // unused slot exists.
    filiais.resize(size_t{n} + 1);
    // i != 0 ends the loop if ++i wraps past 65535 when n is 65535.
    for (uint16_t i = 1; i != 0 && i <= n; ++i) {
        REG_FILIAL reg{};
        if (SUCCEEDED(servidor->Le(i, reg))) {
            filiais[i] = {reg.iCodigo, TextoDoCampo(reg.cNome)};
        }
    }
    return S_OK;
}

LinhasDocumento LeLinhasDocumento(const CContextoClientes& contexto, bool clientes) {
    // 0 means no line recorded for that history code; it is also the whole answer when the master
    // record cannot be read.
    LinhasDocumento linhas(kCodigosHistorico, 0);
    CMestreBase mestre;
    _REG_MESTRE r{};
    if (mestre.Inicializa(contexto.Empresa(), contexto.Usuario(), contexto.Sessao()) != S_OK ||
        mestre.Le(&r) != S_OK) {
        return linhas;
    }
    if (clientes) {
        CopiaTabelas(r.iTabHisCli, r.iPosHisCli, r.iTabHisCli2, r.iPosHisCli2, linhas);
    } else {
        CopiaTabelas(r.iTabHisFor, r.iPosHisFor, r.iTabHisFor2, r.iPosHisFor2, linhas);
    }
    return linhas;
}
