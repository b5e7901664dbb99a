/*
 * Keeps the installation's import layouts in CLEXTLAY.DAT, under the folder found at
 * initialisation, and answers counts, number lists, reads, writes, deletions and case-blind name
 * lookups over them. Initialisation only stores the folder and the two file paths. Each method
 * then opens the file it needs for that call alone. Live layouts are found by scanning the records
 * and skipping those with the deleted flag, and names are compared in Windows-1252 after
 * upper-casing each byte. Writing a new layout first looks its name up, and rewriting one copies
 * the stored chain start over the caller's.
 */
#include "server/settings/leiautes_base.h"

#include <algorithm>
#include <cstring>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "server/settings/settings_files.h"

namespace {

constexpr const char* kArquivoLeiautes = "CLEXTLAY.DAT";
constexpr const char* kArquivoCampos = "CLEXTLFX.DAT";
constexpr uint32_t kTamanhoLeiaute = sizeof(RegistroLeiaute);

// Upper case of a Windows-1252 letter, accented letters included.
char Maiuscula(char c) {
    // Bytes a–z, and 0xE0–0xFE except 0xF7, move down by 0x20: 'ú', 0xFA, becomes 0xDA, 'Ú'. Any
    // byte not handled here or below is returned unchanged.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
        return static_cast<char>(u - 0x20);
    }
    switch (u) {
        case 0x9A:  // š
        case 0x9C:  // œ
        case 0x9E:  // ž
            return static_cast<char>(u - 0x10);
        case 0xFF:  // ÿ
            // 0xFF does not follow either fixed distance, so it maps to 0x9F directly.
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

bool MesmoNome(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also requires equal lengths, so "Banco" does not match "Banco
    // do Brasil".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Maiuscula(x) == Maiuscula(y); });
}

std::string_view NomeDe(const RegistroLeiaute& registro) {
    // strnlen stops at the field's size, so a stored name that fills the field without a
    // terminator is used whole rather than read past.
    return {registro.cDescricao, strnlen(registro.cDescricao, sizeof registro.cDescricao)};
}

}  // namespace

HRESULT CImportacaoCBNBase::Inicializa() {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::Inicializa");
    std::string pasta;
    // A failed lookup and an empty folder both give kErroRegistroSistema.
    if (CaminhoRelatorios(pasta) != 0 || pasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    return InicializaNaPasta(pasta);
}

HRESULT CImportacaoCBNBase::InicializaNaPasta(const std::string& pasta) {
    if (pasta.empty()) {
        return E_INVALIDARG;
    }
    // Only paths are set here; a missing file is noticed, or recreated, by the first call that
    // opens it.
    m_sPasta = ComBarraFinal(pasta);
    m_sCaminhoLeiautes = JuntaCaminho(m_sPasta, kArquivoLeiautes);
    m_sCaminhoCampos = JuntaCaminho(m_sPasta, kArquivoCampos);
    return S_OK;
}

HRESULT CImportacaoCBNBase::Finaliza() {
    // Nothing to release: each method opens its own CArquivoDados for the call.
    return S_OK;
}

HRESULT CImportacaoCBNBase::LeiautesVivos(
    bool recriando, std::vector<std::pair<uint32_t, RegistroLeiaute>>& lista) {
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    CArquivoDados arquivo;
    // Counting and name lookups recreate a file that is registered but gone. Number lists do not,
    // so a vanished file is reported there.
    const int aberto = recriando
                           ? AbreRecriando(arquivo, m_sCaminhoLeiautes, 'L', kTamanhoLeiaute, true)
                           : arquivo.Abre(m_sCaminhoLeiautes, 'L', kTamanhoLeiaute, true);
    if (aberto != 0) {
        return FalhaArquivo(aberto);
    }
    // VarreRegistros hands over each record's raw bytes. They are copied into a RegistroLeiaute
    // and kept only when the deleted flag is clear.
    const int rc = VarreRegistros(arquivo, kTamanhoLeiaute, [&](uint32_t n, const char* bytes) {
        RegistroLeiaute registro;
        std::memcpy(&registro, bytes, kTamanhoLeiaute);
        if (!(registro.cFlags & kFlagExcluidoConfig)) {
            lista.emplace_back(n, registro);
        }
    });
    return rc == 0 ? S_OK : FalhaArquivo(rc);
}

HRESULT CImportacaoCBNBase::BuscaPorNome(const std::string& nome, uint32_t* posicao,
                                         RegistroLeiaute* registro) {
    *posicao = 0;
    std::vector<std::pair<uint32_t, RegistroLeiaute>> lista;
    if (HRESULT hr = LeiautesVivos(true, lista); FAILED(hr)) {
        return hr;
    }
    // The first match in record order wins and stops the loop.
    for (const auto& [n, r] : lista) {
        if (MesmoNome(NomeDe(r), nome)) {
            *posicao = n;
            *registro = r;
            break;
        }
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::LeRegistroLeiaute(int32_t lPosicao, RegistroLeiaute* registro) {
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    // Numbers below 1 are rejected before the file is opened.
    if (lPosicao <= 0) {
        return E_INVALIDARG;
    }
    CArquivoDados arquivo;
    // Opened without recreating, so a vanished file is reported as kErroArquivoNaoEncontrado.
    if (int rc = arquivo.Abre(m_sCaminhoLeiautes, 'L', kTamanhoLeiaute, true)) {
        return FalhaArquivo(rc);
    }
    if (int rc = arquivo.LeRegistro(static_cast<uint32_t>(lPosicao), registro)) {
        return FalhaArquivo(rc);
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::BuscaQuantidadeLeiautes(uint16_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaQuantidadeLeiautes");
    if (!iQuantidade) {
        return E_POINTER;
    }
    std::vector<std::pair<uint32_t, RegistroLeiaute>> lista;
    if (HRESULT hr = LeiautesVivos(true, lista); FAILED(hr)) {
        return hr;
    }
    *iQuantidade = static_cast<uint16_t>(std::min<size_t>(lista.size(), UINT16_MAX));
    return S_OK;
}

HRESULT CImportacaoCBNBase::BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaApenasPonteirosLeiaute");
    // The pointer is checked only when something will be copied. The file is still read for any
    // size, so a missing file is reported even for 0.
    if (iTamanho > 0 && !plPonteiros) {
        return E_POINTER;
    }
    std::vector<std::pair<uint32_t, RegistroLeiaute>> lista;
    if (HRESULT hr = LeiautesVivos(false, lista); FAILED(hr)) {
        return hr;
    }
    // std::max turns a negative size into 0, so nothing is copied. At most iTamanho numbers are
    // written, and the rest of the array is untouched.
    for (size_t i = 0; i < lista.size() && i < static_cast<size_t>(std::max(iTamanho, 0)); ++i) {
        plPonteiros[i] = static_cast<int32_t>(lista[i].first);
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::BuscaRegistrosLeiaute(int32_t lTamanho, const int32_t* pListaPosicao,
                                                  _REGEXTNOMEPS* pListaRegExtNomeps) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::BuscaRegistrosLeiaute");
    // Unlike the field list, null pointers with a positive size are reported before the folder
    // check.
    if (lTamanho > 0 && (!pListaPosicao || !pListaRegExtNomeps)) {
        return E_POINTER;
    }
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    return LeListados<RegistroLeiaute>(m_sCaminhoLeiautes, lTamanho, pListaPosicao,
                                       pListaRegExtNomeps, LeiauteDeRegistro);
}

HRESULT CImportacaoCBNBase::LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::LeLeiaute");
    if (!pRegExtNomeps) {
        return E_POINTER;
    }
    RegistroLeiaute registro;
    if (HRESULT hr = LeRegistroLeiaute(lPosicao, &registro); FAILED(hr)) {
        return hr;
    }
    *pRegExtNomeps = LeiauteDeRegistro(registro);
    return S_OK;
}

HRESULT CImportacaoCBNBase::GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                                             int32_t* lPosicaoOut) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::GravaNomeLeiaute");
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    // memchr requires a terminator inside cDescricao, so a name filling the whole field is
    // rejected before any file is touched, as is a negative number.
    if (lPosicaoIn < 0 ||
        !std::memchr(RegExtNomeps.cDescricao, 0, sizeof RegExtNomeps.cDescricao)) {
        return E_INVALIDARG;
    }
    RegistroLeiaute novo = RegistroDeLeiaute(RegExtNomeps);
    // The caller's chain start is never used: a new layout starts with none, and a rewrite takes
    // the stored one below.
    novo.iPosRegLayFixo = 0;
    // Only a new layout is looked up by name. A live layout with the same name, in any letter
    // case, is returned as it is, and nothing is written, not even its other fields. Rewriting an
    // existing number skips this check.
    if (lPosicaoIn == 0) {
        uint32_t existente = 0;
        RegistroLeiaute registro;
        if (HRESULT hr = BuscaPorNome(std::string(NomeDe(novo)), &existente, &registro);
            FAILED(hr)) {
            return hr;
        }
        if (existente != 0) {
            if (lPosicaoOut) {
                *lPosicaoOut = static_cast<int32_t>(existente);
            }
            return S_OK;
        }
    }
    CArquivoDados arquivo;
    if (int rc = AbreRecriando(arquivo, m_sCaminhoLeiautes, 'G', kTamanhoLeiaute, true)) {
        return FalhaArquivo(rc);
    }
    // 0 makes GravaRegistro add a record and report its number; a positive number rewrites that
    // record.
    uint32_t posicao = static_cast<uint32_t>(lPosicaoIn);
    if (posicao != 0) {
        // The chain of fields belongs to the store: a rewritten layout keeps the stored one.
        RegistroLeiaute armazenado;
        // Reading the stored record also makes a number past the end fail before the write.
        if (int rc = arquivo.LeRegistro(posicao, &armazenado)) {
            return FalhaArquivo(rc);
        }
        novo.iPosRegLayFixo = armazenado.iPosRegLayFixo;
    }
    if (int rc = arquivo.GravaRegistro(&novo, &posicao, kTamanhoLeiaute)) {
        return FalhaArquivo(rc);
    }
    if (int rc = FechaGravado(arquivo)) {
        return FalhaArquivo(rc);
    }
    if (lPosicaoOut) {
        *lPosicaoOut = static_cast<int32_t>(posicao);
    }
    return S_OK;
}

HRESULT CImportacaoCBNBase::ExcluiLeiaute(int32_t lPosicao) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::ExcluiLeiaute");
    if (m_sPasta.empty()) {
        return FalhaArquivo(kErroRegistroSistema);
    }
    // Only the layout's deleted flag is set; its fields and their chain stay in CLEXTLFX.DAT.
    return MarcaExcluido(m_sCaminhoLeiautes, kTamanhoLeiaute, kDeslocamentoFlagsLeiaute, lPosicao);
}

HRESULT CImportacaoCBNBase::ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                                         _REGEXTNOMEPS* pRegExtratops) {
    EscopoRastreio escopo(m_pTimer, "CImportacaoCBNBase::ExisteLayout");
    if (!lPosicaoOut) {
        return E_POINTER;
    }
    *lPosicaoOut = 0;
    uint32_t posicao = 0;
    RegistroLeiaute registro;
    // Stored names are Windows-1252, so the UTF-8 input is converted before comparing.
    if (HRESULT hr = BuscaPorNome(Utf8ParaCp1252(bsCodigo), &posicao, &registro); FAILED(hr)) {
        return hr;
    }
    if (posicao != 0) {
        *lPosicaoOut = static_cast<int32_t>(posicao);
        if (pRegExtratops) {
            *pRegExtratops = LeiauteDeRegistro(registro);
            // Posicao is set here to the found number.
            pRegExtratops->Posicao = posicao;
        }
    }
    return S_OK;
}
