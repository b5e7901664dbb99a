/*
 * Reads and rewrites the company's master record, record 0 of CLMESTRE.DAT in the module's data
 * folder. Inicializa must run first: while the data folder stays empty, AbreMestre refuses with
 * kErroRegistroSistema before opening anything. Grava, GravaFormatoData and GravaHisCCF all go
 * through AlteraMestre. It opens for writing, reads the stored record, lets a callback change it
 * and writes it back, so untouched fields keep their stored bytes.
 */
#include "server/settings/mestre_base.h"

#include <cstring>

#include "foundation/paths.h"
#include "server/settings/settings_files.h"

namespace {

constexpr const char* kArquivoMestre = "CLMESTRE.DAT";

// Opening codes 1 to 4 leave the master record's operations as 14.
int CodigoAbertura(int codigo) {
    // Codes outside 1 to 4, including 0 for success, pass through unchanged.
    return codigo >= 1 && codigo <= 4 ? 14 : codigo;
}

}  // namespace

HRESULT CMestreBase::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                int32_t lNumeroSessao) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::Inicializa");
    m_sNomeEmpresa = bsNome;
    m_iUsuario = iUsuario;
    m_lNumeroSessao = lNumeroSessao;
    // Cleared first so that a failed lookup leaves an empty folder, which AbreMestre then refuses.
    m_sDiretorio.clear();
    m_sDiretorioFinanceiro.clear();
    // Both lookups run before the result is tested, so each folder is set whenever its own lookup
    // succeeds.
    const bool financeiro = CaminhoEmpresa("DF", bsNome, m_sDiretorioFinanceiro);
    const bool dados = CaminhoEmpresa("CL", bsNome, m_sDiretorio);
    return financeiro && dados && !m_sDiretorio.empty() && !m_sDiretorioFinanceiro.empty()
               ? S_OK
               : S_FALSE;
}

HRESULT CMestreBase::Finaliza() {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::Finaliza");
    return S_OK;
}

int CMestreBase::AbreMestre(CArquivoDados& arquivo, char modo) const {
    if (m_sDiretorio.empty()) {
        return kErroRegistroSistema;
    }
    return CodigoAbertura(
        arquivo.Abre(JuntaCaminho(m_sDiretorio, kArquivoMestre), modo, sizeof(_REG_MESTRE), false));
}

HRESULT CMestreBase::Le(_REG_MESTRE* RegMes) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::Le");
    if (!RegMes) {
        return E_POINTER;
    }
    CArquivoDados arquivo;
    if (int rc = AbreMestre(arquivo, 'L')) {
        return rc;
    }
    return arquivo.LeRegistro(0, RegMes);
}

HRESULT CMestreBase::AlteraMestre(const std::function<void(_REG_MESTRE&)>& altera) {
    CArquivoDados arquivo;
    if (int rc = AbreMestre(arquivo, 'G')) {
        return rc;
    }
    _REG_MESTRE registro;
    // A file too short for a whole record fails here, before anything is written. So even Grava,
    // which replaces every field, needs an existing full record.
    if (int rc = arquivo.LeRegistro(0, &registro)) {
        return rc;
    }
    altera(registro);
    if (int rc = arquivo.GravaInicio(&registro, sizeof registro)) {
        return rc;
    }
    return FechaGravado(arquivo);
}

HRESULT CMestreBase::Grava(const _REG_MESTRE& regMestre) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::Grava");
    return AlteraMestre([&](_REG_MESTRE& registro) { registro = regMestre; });
}

HRESULT CMestreBase::GravaFormatoData(uint8_t cFormatoData) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::GravaFormatoData");
    return AlteraMestre(
        [&](_REG_MESTRE& registro) { registro.cFormatoData = static_cast<char>(cFormatoData); });
}

HRESULT CMestreBase::GravaHisCCF(const _REG_CONC_CLI_FOR_PS* RegCCF) {
    EscopoRastreio escopo(m_pTimer, "CMestreBase::GravaHisCCF");
    if (!RegCCF) {
        return E_POINTER;
    }
    return AlteraMestre([&](_REG_MESTRE& r) {
        const _REG_CONC_CLI_FOR_PS& h = *RegCCF;
        std::memcpy(r.iTabHisCli, h.iTabHisCli, sizeof r.iTabHisCli);
        // Source entries from 50 on go to the "2" blocks, whose size sets how many are copied; for
        // example, h.iTabHisCli[55] lands in r.iTabHisCli2[5].
        std::memcpy(r.iTabHisCli2, h.iTabHisCli + 50, sizeof r.iTabHisCli2);
        std::memcpy(r.iPosHisCli, h.iPosHisCli, sizeof r.iPosHisCli);
        std::memcpy(r.iPosHisCli2, h.iPosHisCli + 50, sizeof r.iPosHisCli2);
        std::memcpy(r.iTabHisFor, h.iTabHisFor, sizeof r.iTabHisFor);
        std::memcpy(r.iTabHisFor2, h.iTabHisFor + 50, sizeof r.iTabHisFor2);
        std::memcpy(r.iPosHisFor, h.iPosHisFor, sizeof r.iPosHisFor);
        std::memcpy(r.iPosHisFor2, h.iPosHisFor + 50, sizeof r.iPosHisFor2);
    });
}
