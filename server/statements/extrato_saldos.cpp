// Monthly statement balances (CLSALDO.DAT).
#include <cstring>

#include "foundation/dates.h"

#include "server/statements/extrato_base.h"
#include "server/statements/store_records.h"

namespace {

// A record matches only when account, branch and month-year all agree; GetSaldo and SetSaldo stop
// at the first such record.
bool MesmaChave(const REG_SALDOS& a, uint16_t iConta, uint16_t iFilial, uint16_t iMesAno) {
    return a.iConta == iConta && a.iFilial == iFilial && a.iMesAno == iMesAno;
}

}  // namespace

// Reads records 1, 2, 3 and on, handing each with its number to visita until visita returns false
// or a read fails. End of file counts as success, so an empty file gives 0 with no visit, while
// any other read code is returned as is. The number handed over is the position SetSaldo writes
// back to.
template <class Visita>
int CExtratoBase::PercorreSaldos(CArquivoDados& arquivo, Visita visita) {
    REG_SALDOS r;
    for (uint32_t n = 1;; ++n) {
        const int rc = arquivo.LeRegistro(n, &r);
        if (rc != 0) {
            return rc == kErroFimDeArquivo ? 0 : rc;
        }
        if (!visita(n, r)) {
            return 0;
        }
    }
}

HRESULT CExtratoBase::GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY* vSaldoAnterior, CURRENCY* vSaldoAtual) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetSaldo");
    if (!vSaldoAnterior || !vSaldoAtual) {
        return E_POINTER;
    }
    *vSaldoAnterior = CURRENCY{};
    *vSaldoAtual = CURRENCY{};
    CArquivoDados arquivo;
    if (arquivo.Abre(m_sDiretorio + kArquivoSaldos, 'L', sizeof(REG_SALDOS), true) != 0) {
        // A file that cannot be opened, as before the first SetSaldo, is not an error here: the
        // caller gets S_OK with both balances zeroed.
        return S_OK;
    }
    // The walk's own result is dropped, so a read error part way still returns S_OK with whatever
    // was found before it.
    PercorreSaldos(arquivo, [&](uint32_t, const REG_SALDOS& r) {
        if (!MesmaChave(r, iConta, iFilial, iMesAno)) {
            return true;
        }
        *vSaldoAnterior = r.vSaldoInicial;
        *vSaldoAtual = r.vSaldoFinal;
        return false;
    });
    return S_OK;
}

HRESULT CExtratoBase::SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial,
                               CURRENCY vSaldoAnterior, CURRENCY vSaldoAtual) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::SetSaldo");
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoSaldos, 'G', sizeof(REG_SALDOS), true)) {
        return HResultDeCodigo(static_cast<uint32_t>(rc));
    }
    uint32_t posicao = 0;
    if (int rc = PercorreSaldos(arquivo, [&](uint32_t n, const REG_SALDOS& r) {
            if (MesmaChave(r, iConta, iFilial, iMesAno)) {
                posicao = n;
                return false;
            }
            return true;
        })) {
        return HResultDeCodigo(static_cast<uint32_t>(rc));
    }
    REG_SALDOS novo{};
    novo.vSaldoInicial = vSaldoAnterior;
    novo.vSaldoFinal = vSaldoAtual;
    novo.iConta = iConta;
    novo.iFilial = iFilial;
    novo.iMesAno = iMesAno;
    // posicao 0 makes GravaRegistro add a record, and a found position rewrites that record, so
    // two writes for account 12, month 1950 leave one row holding the second values, as the test
    // shows.
    if (int rc = arquivo.GravaRegistro(&novo, &posicao, sizeof novo)) {
        return HResultDeCodigo(static_cast<uint32_t>(rc));
    }
    // Close codes 0 and 1 both pass; a larger one fails the call after the record has already been
    // written.
    if (int rc = arquivo.Fecha(); rc > 1) {
        return HResultDeCodigo(static_cast<uint32_t>(rc));
    }
    return S_OK;
}

HRESULT CExtratoBase::GetQuantidadeSaldos(uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetQuantidadeSaldos");
    if (!iQuantidade) {
        return E_POINTER;
    }
    *iQuantidade = 0;
    CArquivoDados arquivo;
    if (arquivo.Abre(m_sDiretorio + kArquivoSaldos, 'L', sizeof(REG_SALDOS), true) == 0) {
        PercorreSaldos(arquivo, [&](uint32_t, const REG_SALDOS&) {
            ++*iQuantidade;
            // Stops at 65535 so the 16-bit count never wraps; a larger file reports 65535.
            return *iQuantidade < UINT16_MAX;
        });
    }
    return S_OK;
}

HRESULT CExtratoBase::GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetSaldos");
    if (iQuantidade > 0 && !pRegSaldos) {
        return E_POINTER;
    }
    CArquivoDados arquivo;
    if (arquivo.Abre(m_sDiretorio + kArquivoSaldos, 'L', sizeof(REG_SALDOS), true) == 0) {
        uint16_t escritos = 0;
        PercorreSaldos(arquivo, [&](uint32_t, const REG_SALDOS& r) {
            // Copies in file order until the buffer is full; with fewer records the rest of
            // pRegSaldos is left as the caller gave it.
            if (escritos >= iQuantidade) {
                return false;
            }
            pRegSaldos[escritos++] = r;
            return true;
        });
    }
    return S_OK;
}

HRESULT CExtratoBase::GetSaldoMaisAtual(REG_SALDOS* pRegSaldo) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetSaldoMaisAtual");
    // pRegSaldo is both query and answer: its account, branch and iMesAno (the latest month
    // accepted) go in, and out comes the record for that exact month, else the latest earlier one.
    // With records for 1950 and 1948 and a limit of 1949, 1950 is skipped as too late and 1948 is
    // returned; with a limit of 1947 nothing qualifies.
    const uint16_t limite = pRegSaldo->iMesAno;
    // Cleared so that 0 can signal that nothing qualified; the balance fields then keep their
    // input values.
    pRegSaldo->iMesAno = 0;
    CArquivoDados arquivo;
    // Unlike GetSaldo, a file that cannot be opened is a failure here, and SaldoContaAte passes it
    // on.
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoSaldos, 'L', sizeof(REG_SALDOS), true)) {
        return HResultDeCodigo(static_cast<uint32_t>(rc));
    }
    const int rc = PercorreSaldos(arquivo, [&](uint32_t, const REG_SALDOS& r) {
        if (r.iConta != pRegSaldo->iConta || r.iFilial != pRegSaldo->iFilial ||
            r.iMesAno > limite) {
            return true;
        }
        if (r.iMesAno == limite) {
            *pRegSaldo = r;
            return false;
        }
        if (r.iMesAno > pRegSaldo->iMesAno) {
            *pRegSaldo = r;
        }
        return true;
    });
    return rc ? HResultDeCodigo(static_cast<uint32_t>(rc)) : S_OK;
}

HRESULT CExtratoBase::GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                    CURRENCY* vSaldo) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetSaldoConta");
    // The month comes from iDataIni but movements count only through the day before it, giving the
    // balance as that day opens.
    return SaldoContaAte(iFilial, iConta, MesAnoDaData(iDataIni), SomaDias(iDataIni, -1), vSaldo);
}

HRESULT CExtratoBase::GetSaldoContaFimDoDia(uint16_t iFilial, uint16_t iConta, uint16_t iData,
                                            CURRENCY* vSaldo) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetSaldoContaFimDoDia");
    return SaldoContaAte(iFilial, iConta, MesAnoDaData(iData), iData, vSaldo);
}

HRESULT CExtratoBase::SaldoContaAte(uint16_t iFilial, uint16_t iConta, uint16_t iMesAno,
                                    uint16_t iUltimoDia, CURRENCY* vSaldo) {
    if (!vSaldo) {
        return E_POINTER;
    }
    CURRENCY total{};
    for (uint16_t b = 1; b <= kMaiorFilial; ++b) {
        const bool escolhida =
            iFilial != 0 ? b == iFilial : m_tabelaFiliais[kInicioTabelaFiliais + b] == 1;
        if (!escolhida) {
            continue;
        }
        REG_SALDOS saldo{};
        saldo.iConta = iConta;
        saldo.iFilial = b;
        saldo.iMesAno = iMesAno;
        if (HRESULT hr = GetSaldoMaisAtual(&saldo); FAILED(hr)) {
            return hr;
        }
        // With no stored balance iMesAno is still 0, so inicio is 0 and the zeroed vSaldoInicial
        // adds nothing.
        const uint16_t inicio = saldo.iMesAno != 0 ? DataDoMesAno(1, saldo.iMesAno) : 0;
        tagARRAY_CONCILIACAO lista;
        // Modes "T" with flags 1, 1, 1 ask for statements only, none marked reopened and none
        // dropped by mode, so each movement from inicio through iUltimoDia comes back in
        // pListaExtratos.
        if (HRESULT hr = BuscaConciliacaoEx("T", "T", inicio, iUltimoDia, inicio, iConta, b, &lista,
                                            1, 1, 1, "");
            FAILED(hr)) {
            return hr;
        }
        // Per branch: opening balance plus each '+' movement minus each '-' one, other natures
        // ignored; an opening 1000 with +300 and -200 adds 1100 to total. A failed VarCyAdd or
        // VarCySub, such as an overflow, ends the call and leaves *vSaldo untouched.
        HRESULT hr = VarCyAdd(total, saldo.vSaldoInicial, &total);
        for (size_t i = 0; SUCCEEDED(hr) && i < lista.pListaExtratos.size(); ++i) {
            const tagREGEXT_BANPS& e = lista.pListaExtratos[i];
            if (e.Natureza == '+') {
                hr = VarCyAdd(total, e.Valor, &total);
            } else if (e.Natureza == '-') {
                hr = VarCySub(total, e.Valor, &total);
            }
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    *vSaldo = total;
    return S_OK;
}
