/*
 * Stores the session data and resolves the company's folders; Inicializa returns S_OK even when no
 * folder is found.
 */
#include "foundation/session_base.h"

#include "foundation/paths.h"

HRESULT CCNSBase::Inicializa(const std::string& bsNome, uint16_t iUsuario, int32_t lNumeroSessao) {
    EscopoRastreio escopo(m_pTimer, "CCNSBase::Inicializa");
    m_sNomeEmpresa = bsNome;
    m_sModulo = "CL";
    // Cleared so that a company with no key leaves the folders empty instead of keeping a previous
    // company's.
    m_sDiretorio.clear();
    m_sDiretorioContabil.clear();
    CaminhoEmpresa("CL", bsNome, m_sDiretorio);
    CaminhoEmpresa("CN", bsNome, m_sDiretorioContabil);
    m_iUsuario = iUsuario;
    m_lNumeroSessao = lNumeroSessao;
    return S_OK;
}

HRESULT CCNSBase::Finaliza() {
    EscopoRastreio escopo(m_pTimer, "CCNSBase::Finaliza");
    return S_OK;
}
