// The automatic-posting rules of CMestreBase (CLProTes.DAT).
#include <algorithm>
#include <cstring>

#include "foundation/paths.h"
#include "server/settings/mestre_base.h"
#include "server/settings/settings_files.h"

namespace {

using Regra = _REG_PROP_CONC_TESBAN_PS;

constexpr const char* kArquivoRegras = "CLProTes.DAT";
constexpr uint32_t kTamanhoRegra = sizeof(Regra);

// Reads every rule of an open rules file (records 1 to the end).
int LeRegras(CArquivoDados& arquivo, std::vector<Regra>& regras) {
    if (arquivo.Tamanho() % kTamanhoRegra != 0) {
        return kErroArquivoInvalido;
    }
    return VarreRegistros(arquivo, kTamanhoRegra, [&](uint32_t, const char* bytes) {
        Regra regra;
        std::memcpy(&regra, bytes, kTamanhoRegra);
        regras.push_back(regra);
    });
}

// Brings rules of older files to the current form; true when any rule changed. Older files told
// entry rules by cTipoLancamento 'E' and kept their grid in iPosGradeContabil; older still had no
// payment form for exits, which then is the one of entries.
bool AtualizaRegras(std::vector<Regra>& regras) {
    if (regras.empty()) {
        return false;
    }
    bool mudou = false;
    if (regras[0].cTipoLancamento != 0) {
        for (Regra& r : regras) {
            if (r.cTipoLancamento == 'E') {
                r.iPosGradeContabilEntrada = r.iPosGradeContabil;
                r.iPosGradeContabil = 0;
            }
            r.cTipoLancamento = 0;
        }
        mudou = true;
    }
    if (regras[0].iPosFormaPagamentoSaida == 0) {
        for (Regra& r : regras) {
            if (r.iPosFormaPagamentoSaida == 0 && r.iPosFormaPagamento != 0) {
                r.iPosFormaPagamentoSaida = r.iPosFormaPagamento;
                mudou = true;
            }
        }
    }
    return mudou;
}

}  // namespace

std::string CMestreBase::CaminhoRegras() const {
    return JuntaCaminho(m_sDiretorio, kArquivoRegras);
}

int CMestreBase::GravaRegras(const Regra* elementos, size_t quantidade) {
    if (m_sDiretorio.empty()) {
        return kErroRegistroSistema;
    }
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(CaminhoRegras(), 'G', kTamanhoRegra, true)) {
        return rc;
    }
    if (int rc = arquivo.Esvazia()) {
        return rc;
    }
    if (quantidade > 0) {
        if (int rc = arquivo.GravaInicio(elementos, quantidade * kTamanhoRegra)) {
            return rc;
        }
    }
    return FechaGravado(arquivo);
}

HRESULT CMestreBase::GravaPropTesBan(uint16_t iQtde, const Regra* RegMovimentos) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::GravaPropTesBan");
    if (iQtde > 0 && !RegMovimentos) {
        return E_POINTER;
    }
    if (int rc = GravaRegras(RegMovimentos, iQtde)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}

HRESULT CMestreBase::BuscaQuantProTesBan(uint16_t* iQtdTesBan) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::BuscaQuantProTesBan");
    if (!iQtdTesBan) {
        return E_POINTER;
    }
    *iQtdTesBan = 0;
    CArquivoDados arquivo;
    if (m_sDiretorio.empty() || arquivo.Abre(CaminhoRegras(), 'L', kTamanhoRegra, false) != 0) {
        return S_OK;
    }
    if (arquivo.Tamanho() % kTamanhoRegra != 0) {
        return FalhaArquivo(kErroArquivoInvalido);
    }
    const uint64_t registros = arquivo.Tamanho() / kTamanhoRegra;
    *iQtdTesBan =
        static_cast<uint16_t>(std::min<uint64_t>(registros > 0 ? registros - 1 : 0, UINT16_MAX));
    return S_OK;
}

HRESULT CMestreBase::BuscaRegistrosTesBan(uint16_t iQtde, Regra* RegMovimentos) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::BuscaRegistrosTesBan");
    if (iQtde > 0 && !RegMovimentos) {
        return E_POINTER;
    }
    std::vector<Regra> regras;
    {
        CArquivoDados arquivo;
        if (m_sDiretorio.empty() || arquivo.Abre(CaminhoRegras(), 'L', kTamanhoRegra, false) != 0) {
            return S_OK;
        }
        if (int rc = LeRegras(arquivo, regras)) {
            return FalhaArquivo(rc);
        }
    }
    if (AtualizaRegras(regras)) {
        std::vector<Regra> elementos(regras.size() + 1, Regra{});
        std::copy(regras.begin(), regras.end(), elementos.begin() + 1);
        // A failed rewrite leaves the file in its older form, brought up to date again next time.
        GravaRegras(elementos.data(), elementos.size());
    }
    std::copy_n(regras.begin(), std::min<size_t>(iQtde, regras.size()), RegMovimentos);
    return S_OK;
}
