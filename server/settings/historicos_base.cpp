/*
 * Keeps a company's history picks as fixed-size RegistroHistorico records in CLEXTHIS.Dat in the
 * session's data folder. Record 0 carries the option in iNroComplemento, and picks without
 * kFlagExcluidoConfig are live. Every call opens the file anew, and most calls need a successful
 * Inicializa first. Stored picks hold only the history index and complement number. Their code and
 * description are read from the history source by Converte each time picks are returned.
 */
#include "server/settings/historicos_base.h"

#include <algorithm>
#include <cstring>

#include "foundation/paths.h"
#include "server/settings/settings_files.h"

namespace {

constexpr const char* kArquivoHistoricos = "CLEXTHIS.Dat";
constexpr uint32_t kTamanhoHistorico = sizeof(RegistroHistorico);

}  // namespace

CPropriedadesCBNBase::CPropriedadesCBNBase(FabricaFonteHistoricos fabrica)
    : m_fabrica(std::move(fabrica)) {}

CPropriedadesCBNBase::~CPropriedadesCBNBase() = default;

HRESULT CPropriedadesCBNBase::Inicializa(const std::string& bsNome, uint16_t iUsuario,
                                         int32_t lNumeroSessao) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::Inicializa");
    // State is cleared first, so a failed re-initialization leaves the object not started and
    // without the previous source.
    m_bIniciado = false;
    m_pFonte.reset();
    if (HRESULT hr = CCNSBase::Inicializa(bsNome, iUsuario, lNumeroSessao); FAILED(hr)) {
        return hr;
    }
    m_sCaminho = JuntaCaminho(m_sDiretorio, kArquivoHistoricos);
    // An empty factory, or one that yields null, is reported as REGDB_E_CLASSNOTREG.
    std::unique_ptr<IFonteHistoricos> fonte = m_fabrica ? m_fabrica() : nullptr;
    if (!fonte) {
        return REGDB_E_CLASSNOTREG;
    }
    if (HRESULT hr = fonte->Inicializa(bsNome, iUsuario, lNumeroSessao); FAILED(hr)) {
        return hr;
    }
    // The source is kept only after its own Inicializa succeeds, so m_pFonte is set whenever
    // m_bIniciado is true.
    m_pFonte = std::move(fonte);
    m_bIniciado = true;
    return S_OK;
}

HRESULT CPropriedadesCBNBase::Finaliza() {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::Finaliza");
    m_pFonte.reset();
    m_bIniciado = false;
    return CCNSBase::Finaliza();
}

_REGEXTHISPS CPropriedadesCBNBase::Converte(const RegistroHistorico& registro) {
    _REGEXTHISPS pick{};
    pick.iIndHis = registro.iIndHis;
    pick.iNroComplemento = registro.iNroComplemento;
    uint8_t historico[kTamanhoRegistroHistorico] = {};
    // The buffer is zeroed, so bytes the source does not fill give blanks. The code is bytes 86-91
    // and the description bytes 10-79, per fonte_historicos.h.
    m_pFonte->LeHistorico(registro.iIndHis, historico, sizeof historico);
    std::memcpy(pick.Codigo, historico + kInicioCodigoHistorico, kTamanhoCodigoHistorico);
    std::memcpy(pick.Descricao, historico + kInicioDescricaoHistorico, kTamanhoDescricaoHistorico);
    pick.Excluido = (registro.cFlags & kFlagExcluidoConfig) ? 1 : 0;
    return pick;
}

HRESULT CPropriedadesCBNBase::PicksVivos(bool recriando, std::vector<uint32_t>& posicoes) {
    CArquivoDados arquivo;
    // Counting opens with AbreRecriando; the listing opens with Abre. Both open in 'L' mode.
    const int aberto = recriando ? AbreRecriando(arquivo, m_sCaminho, 'L', kTamanhoHistorico, false)
                                 : arquivo.Abre(m_sCaminho, 'L', kTamanhoHistorico, true);
    if (aberto != 0) {
        return FalhaArquivo(aberto);
    }
    // VarreRegistros hands over each record with its number. Only those without the deletion flag
    // are collected.
    const int rc = VarreRegistros(arquivo, kTamanhoHistorico, [&](uint32_t n, const char* bytes) {
        RegistroHistorico registro;
        std::memcpy(&registro, bytes, kTamanhoHistorico);
        if (!(registro.cFlags & kFlagExcluidoConfig)) {
            posicoes.push_back(n);
        }
    });
    return rc == 0 ? S_OK : FalhaArquivo(rc);
}

HRESULT CPropriedadesCBNBase::BuscaQuantidadeHistoricos(uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::BuscaQuantidadeHistoricos");
    if (!m_bIniciado) {
        return E_FAIL;
    }
    if (!iQuantidade) {
        return E_POINTER;
    }
    std::vector<uint32_t> posicoes;
    if (HRESULT hr = PicksVivos(true, posicoes); FAILED(hr)) {
        return hr;
    }
    *iQuantidade = static_cast<uint16_t>(std::min<size_t>(posicoes.size(), UINT16_MAX));
    return S_OK;
}

HRESULT CPropriedadesCBNBase::BuscaApenasPonteirosHistoricos(int32_t iTamanho,
                                                             int32_t* plPonteiros) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::BuscaApenasPonteirosHistoricos");
    if (!m_bIniciado) {
        return E_FAIL;
    }
    // A null output is rejected only when something would be written to it.
    if (iTamanho > 0 && !plPonteiros) {
        return E_POINTER;
    }
    std::vector<uint32_t> posicoes;
    if (HRESULT hr = PicksVivos(false, posicoes); FAILED(hr)) {
        return hr;
    }
    // A negative iTamanho counts as 0. Example: 5 live picks and iTamanho 3 copy the first three
    // record numbers.
    const size_t quantidade = std::min<size_t>(posicoes.size(), std::max(iTamanho, 0));
    std::copy_n(posicoes.begin(), quantidade, plPonteiros);
    return S_OK;
}

HRESULT CPropriedadesCBNBase::BuscaRegistrosHistorico(int32_t lTamanho,
                                                      const int32_t* pListaPosicao,
                                                      _REGEXTHISPS* pListaRegExtHisps) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::BuscaRegistrosHistorico");
    if (!m_bIniciado) {
        return E_FAIL;
    }
    // A non-positive length succeeds at once, before the pointers are checked.
    if (lTamanho <= 0) {
        return S_OK;
    }
    if (!pListaPosicao || !pListaRegExtHisps) {
        return E_POINTER;
    }
    // LeListados reads each listed position and turns it into a pick through Converte, which needs
    // m_pFonte; the Iniciado check above guarantees it is set.
    return LeListados<RegistroHistorico>(
        m_sCaminho, lTamanho, pListaPosicao, pListaRegExtHisps,
        [this](const RegistroHistorico& registro) { return Converte(registro); });
}

HRESULT CPropriedadesCBNBase::Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps, int32_t,
                                    int32_t* lPosicaoOut) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::Grava");
    if (!m_bIniciado) {
        return E_FAIL;
    }
    if (lPosicaoIn < 0) {
        return E_INVALIDARG;
    }
    // Only the index and complement number are stored, and the zeroed flags make the record live.
    // Code and description in RegExtHisps are not kept.
    RegistroHistorico registro{};
    registro.iIndHis = RegExtHisps.iIndHis;
    registro.iNroComplemento = RegExtHisps.iNroComplemento;
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sCaminho, 'G', kTamanhoHistorico, true)) {
        return FalhaArquivo(rc);
    }
    uint32_t posicao = static_cast<uint32_t>(lPosicaoIn);
    // GravaRegistro updates posicao to the record actually written, which is what lPosicaoOut
    // returns.
    if (int rc = arquivo.GravaRegistro(&registro, &posicao, kTamanhoHistorico)) {
        return FalhaArquivo(rc);
    }
    // The close result is checked too, so a failure on closing is reported even after a successful
    // write.
    if (int rc = FechaGravado(arquivo)) {
        return FalhaArquivo(rc);
    }
    if (lPosicaoOut) {
        *lPosicaoOut = static_cast<int32_t>(posicao);
    }
    return S_OK;
}

HRESULT CPropriedadesCBNBase::Exclui(int32_t lPosicao) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::Exclui");
    if (!m_bIniciado) {
        return E_FAIL;
    }
    // The record stays in the file with its flag set at kDeslocamentoFlagsHistorico, which drops
    // it from PicksVivos.
    return MarcaExcluido(m_sCaminho, kTamanhoHistorico, kDeslocamentoFlagsHistorico, lPosicao);
}

// Both option methods go through this, so they share the Iniciado check and the record-0 read.
HRESULT CPropriedadesCBNBase::LeOpcao(CArquivoDados& arquivo, char modo, RegistroHistorico* zero) {
    if (!m_bIniciado) {
        return E_FAIL;
    }
    if (int rc = arquivo.Abre(m_sCaminho, modo, kTamanhoHistorico, true)) {
        return FalhaArquivo(rc);
    }
    if (int rc = arquivo.LeRegistro(0, zero)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}

HRESULT CPropriedadesCBNBase::LePropriedade(int32_t* bVerificarPositivos) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::LePropriedade");
    if (!bVerificarPositivos) {
        return E_POINTER;
    }
    CArquivoDados arquivo;
    RegistroHistorico zero;
    if (HRESULT hr = LeOpcao(arquivo, 'L', &zero); FAILED(hr)) {
        return hr;
    }
    *bVerificarPositivos = zero.iNroComplemento == 1 ? 1 : 0;
    return S_OK;
}

HRESULT CPropriedadesCBNBase::GravaPropriedade(int32_t bVerificarPositivos) {
    EscopoRastreio escopo(m_pTimer, "CPropriedadesCBNBase::GravaPropriedade");
    CArquivoDados arquivo;
    RegistroHistorico zero;
    // Opened in 'G' mode so the same handle can write back. This read-modify-write keeps record
    // 0's other fields as they were.
    if (HRESULT hr = LeOpcao(arquivo, 'G', &zero); FAILED(hr)) {
        return hr;
    }
    zero.iNroComplemento = bVerificarPositivos ? 1 : 0;
    if (int rc = arquivo.GravaInicio(&zero, kTamanhoHistorico)) {
        return FalhaArquivo(rc);
    }
    if (int rc = FechaGravado(arquivo)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}
