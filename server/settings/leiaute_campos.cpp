// The fields of the import layouts (CLEXTLFX.DAT) and their chains.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "server/settings/leiautes_base.h"
#include "server/settings/settings_files.h"

namespace {

constexpr uint32_t kTamanhoCampo = sizeof(RegistroCampo);
// Links are 16-bit: no field record can lie beyond this one.
constexpr uint32_t kMaiorCampo = UINT16_MAX;

// Calls `visita` for each field of the chain that starts at `primeiro`, in order. A chain that
// comes back to a field or links past the end of the file is damaged: 0x80040000 | 16098.
HRESULT PercorreCampos(CArquivoDados& campos, uint16_t primeiro,
                       const std::function<void(uint32_t, const RegistroCampo&)>& visita) {
    // One flag per possible 16-bit record number, 65536 in all, so any link indexes it and a chain
    // can reach at most 65535 records before repeating.
    std::vector<bool> vistos(kMaiorCampo + 1, false);
    for (uint32_t n = primeiro; n != 0;) {
        // A record already seen means the chain loops. For 1→2→3→1 the fourth step lands on 1
        // again, and the walk stops with kErroArquivoInvalido instead of running forever.
        if (vistos[n]) {
            return FalhaArquivo(kErroArquivoInvalido);
        }
        vistos[n] = true;
        RegistroCampo registro;
        // Running off the file while following a link counts as a damaged file, not end of file. A
        // link to 700 in a three-record file gives kErroArquivoInvalido, while other read errors
        // pass through unchanged.
        if (int rc = campos.LeRegistro(n, &registro)) {
            return FalhaArquivo(rc == kErroFimDeArquivo ? kErroArquivoInvalido : rc);
        }
        // A link of 0 ends the chain, so record 0 is never visited as a field.
        visita(n, registro);
        n = registro.PosicaoProx;
    }
    return S_OK;
}

}  // namespace

// Collects the numbers of the layout's non-deleted fields in chain order. A layout number below 1
// or past the end fails on the layout read. A layout with no chain yields an empty list without
// opening the fields file.
HRESULT CImportacaoCBNBase::CamposVivos(int32_t lPosLeiaute, std::vector<uint32_t>& posicoes) {
    RegistroLeiaute leiaute;
    if (HRESULT hr = LeRegistroLeiaute(lPosLeiaute, &leiaute); FAILED(hr)) {
        return hr;
    }
    if (leiaute.iPosRegLayFixo == 0) {
        return S_OK;
    }
    CArquivoDados campos;
    if (int rc = campos.Abre(m_sCaminhoCampos, 'L', kTamanhoCampo, true)) {
        return FalhaArquivo(rc);
    }
    return PercorreCampos(campos, leiaute.iPosRegLayFixo,
                          [&](uint32_t n, const RegistroCampo& registro) {
                              // Deleted fields are left out, but their links are still followed,
                              // so the fields after them stay reachable.
                              if (!(registro.cTipo & kFlagExcluidoConfig)) {
                                  posicoes.push_back(n);
                              }
                          });
}

HRESULT CImportacaoCBNBase::BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute,
                                                         uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaQuantidadeCamposLayFixo");
    if (!iQuantidade) {
        return E_POINTER;
    }
    std::vector<uint32_t> posicoes;
    // The cast below cannot wrap: each record is visited once and numbered 1 to 65535, so there
    // are at most 65535 live fields.
    if (HRESULT hr = CamposVivos(lPosLeiaute, posicoes); FAILED(hr)) {
        return hr;
    }
    *iQuantidade = static_cast<uint16_t>(posicoes.size());
    return S_OK;
}

HRESULT CImportacaoCBNBase::BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                                        int32_t* plPonteiros) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaApenasPonteirosLayFixo");
    // A size of 0 or below succeeds at once, without checking the pointer or reading any file.
    if (iTamanho <= 0) {
        return S_OK;
    }
    if (!plPonteiros) {
        return E_POINTER;
    }
    std::vector<uint32_t> posicoes;
    if (HRESULT hr = CamposVivos(lPosLeiaute, posicoes); FAILED(hr)) {
        return hr;
    }
    // Copies at most iTamanho numbers; when the chain has fewer, the rest of the caller's array is
    // left as it was.
    const size_t quantidade = std::min<size_t>(posicoes.size(), static_cast<size_t>(iTamanho));
    std::copy_n(posicoes.begin(), quantidade, plPonteiros);
    return S_OK;
}

// The layout argument is not used: positions are read from CLEXTLFX.DAT as given, whatever chain
// they belong to. An object that was never initialised fails before the size is looked at.
HRESULT CImportacaoCBNBase::BuscaRegistrosLayFixo(int32_t, int32_t lTamanho,
                                                  const int32_t* pListaPosicao,
                                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaRegistrosLayFixo");
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    if (lTamanho <= 0) {
        return S_OK;
    }
    if (!pListaPosicao || !pListaRegLayFixops) {
        return E_POINTER;
    }
    return LeListados<RegistroCampo>(m_sCaminhoCampos, lTamanho, pListaPosicao, pListaRegLayFixops,
                                     CampoDeRegistro);
}

HRESULT CImportacaoCBNBase::Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::Le");
    if (!pRegLayFixops) {
        return E_POINTER;
    }
    // Reads through the list reader with one position, then clears Posicao. So Le always returns
    // Posicao 0, while BuscaRegistrosLayFixo returns the record's number.
    if (HRESULT hr = BuscaRegistrosLayFixo(0, 1, &lPosicao, pRegLayFixops); FAILED(hr)) {
        return hr;
    }
    pRegLayFixops->Posicao = 0;
    return S_OK;
}

HRESULT CImportacaoCBNBase::Grava(int32_t lPosLeiaute, int32_t lPosicaoIn,
                                  const _REGEXTLAYFIXOPS& RegLayFixops, int32_t* lPosicaoOut) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::Grava");
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    RegistroCampo registro = RegistroDeCampo(RegLayFixops);
    // A position of 0 or below appends to layout lPosLeiaute's chain; a positive one rewrites that
    // record and ignores lPosLeiaute.
    uint32_t posicao = lPosicaoIn > 0 ? static_cast<uint32_t>(lPosicaoIn) : 0;
    const HRESULT hr = posicao == 0 ? AcrescentaCampo(lPosLeiaute, registro, &posicao)
                                    : RegravaCampo(posicao, registro);
    // lPosicaoOut is written only on success, with the new or rewritten record's number.
    if (SUCCEEDED(hr) && lPosicaoOut) {
        *lPosicaoOut = static_cast<int32_t>(posicao);
    }
    return hr;
}

HRESULT CImportacaoCBNBase::AcrescentaCampo(int32_t lPosLeiaute, RegistroCampo registro,
                                            uint32_t* posicao) {
    // Checked before any file is opened, so an invalid layout number changes nothing.
    if (lPosLeiaute <= 0) {
        return E_INVALIDARG;
    }
    // Holding the fields for writing keeps every other addition of a field out until the new one
    // is linked.
    CArquivoDados campos;
    if (int rc = AbreRecriando(campos, m_sCaminhoCampos, 'G', kTamanhoCampo, true)) {
        return FalhaArquivo(rc);
    }
    RegistroLeiaute leiaute;
    // The layout is read while the fields file is held, so the chain start used below is the one
    // stored now.
    if (HRESULT hr = LeRegistroLeiaute(lPosLeiaute, &leiaute); FAILED(hr)) {
        return hr;
    }
    uint32_t cauda = 0;
    RegistroCampo registroCauda{};
    // The walk leaves cauda at the chain's last record, or 0 for an empty chain. A damaged chain
    // fails here, before anything is written.
    if (HRESULT hr = PercorreCampos(campos, leiaute.iPosRegLayFixo,
                                    [&](uint32_t n, const RegistroCampo& r) {
                                        cauda = n;
                                        registroCauda = r;
                                    });
        FAILED(hr)) {
        return hr;
    }
    // When the file already holds more records than a 16-bit link can name, a new record could
    // never be linked, so nothing is written and kErroDiscoCheio is returned.
    if (campos.QuantidadeRegistros() > kMaiorCampo) {
        return FalhaArquivo(kErroDiscoCheio);
    }
    // The new field always ends its chain, whatever link the caller passed. *posicao 0 makes
    // GravaRegistro add a record and write back its number.
    registro.PosicaoProx = 0;
    *posicao = 0;
    if (int rc = campos.GravaRegistro(&registro, posicao, kTamanhoCampo)) {
        return FalhaArquivo(rc);
    }
    // With a tail, its link is set to the new record: appending record 4 to chain 1→3 rewrites
    // record 3 to point to 4. Without a tail, the new record becomes the layout's first field.
    if (cauda != 0) {
        registroCauda.PosicaoProx = static_cast<uint16_t>(*posicao);
        if (int rc = campos.GravaRegistro(&registroCauda, &cauda, kTamanhoCampo)) {
            return FalhaArquivo(rc);
        }
    } else {
        CArquivoDados leiautes;
        if (int rc = leiautes.Abre(m_sCaminhoLeiautes, 'G', sizeof(RegistroLeiaute), true)) {
            return FalhaArquivo(rc);
        }
        uint32_t posLeiaute = static_cast<uint32_t>(lPosLeiaute);
        // The layout is read again through the handle that will write it, and only its chain start
        // is changed.
        if (int rc = leiautes.LeRegistro(posLeiaute, &leiaute)) {
            return FalhaArquivo(rc);
        }
        leiaute.iPosRegLayFixo = static_cast<uint16_t>(*posicao);
        if (int rc = leiautes.GravaRegistro(&leiaute, &posLeiaute, sizeof leiaute)) {
            return FalhaArquivo(rc);
        }
        if (int rc = FechaGravado(leiautes)) {
            return FalhaArquivo(rc);
        }
    }
    if (int rc = FechaGravado(campos)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::RegravaCampo(uint32_t posicao, RegistroCampo registro) {
    CArquivoDados campos;
    if (int rc = AbreRecriando(campos, m_sCaminhoCampos, 'G', kTamanhoCampo, true)) {
        return FalhaArquivo(rc);
    }
    RegistroCampo armazenado;
    // The stored record must exist, so a number past the end fails before any write. Its link then
    // replaces whatever link the caller passed.
    if (int rc = campos.LeRegistro(posicao, &armazenado)) {
        return FalhaArquivo(rc);
    }
    registro.PosicaoProx = armazenado.PosicaoProx;
    if (int rc = campos.GravaRegistro(&registro, &posicao, kTamanhoCampo)) {
        return FalhaArquivo(rc);
    }
    if (int rc = FechaGravado(campos)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::Exclui(int32_t lPosicao) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::Exclui");
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    // Only sets the deleted flag in the field's record; its link and its place in the chain stay.
    return MarcaExcluido(m_sCaminhoCampos, kTamanhoCampo, kDeslocamentoFlagsCampo, lPosicao);
}
