/*
 * Reads a period's journal entries month by month, keeping only those the user may see. Abre loads
 * the user's visible-branch table and restricted history codes and fixes the month range. Each
 * Proximo call then loads the current month's whole file through AbreMes, walks its records from
 * number 1, filters each through Aceita, and moves to the next month when one runs out. m_iMesLido
 * is the month being read and m_iMesAberto the month whose records are loaded; Fecha zeroes the
 * latter so the file is loaded again. Proximo keeps the returned entry's date and complement
 * offset for LinhaComplemento.
 */
#include "server/reconciliation/le_lancamento.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "foundation/dates.h"
#include "foundation/paths.h"
#include "foundation/suite/permissao_historico.h"
#include "server/reconciliation/complemento_lancamento.h"
#include "server/storage/folder_listing.h"

namespace {

// Proximo's answer once the period has no more entries; it is given again on every later call.
constexpr int kNaoHaMais = 1;
// The highest branch number Aceita looks up in m_filiais, which it indexes from
// kInicioTabelaFiliais.
constexpr int16_t kMaiorFilialLancamento = 999;

// The whole records of a journal file; none when it cannot be read.
std::vector<REG_LANCAMENTO_CNLC> LeRegistros(const std::string& caminho) {
    // The file is opened at its end (ios::ate), so tellg gives its size without a separate seek.
    std::vector<REG_LANCAMENTO_CNLC> registros;
    std::ifstream arquivo(caminho, std::ios::binary | std::ios::ate);
    if (!arquivo) {
        return registros;
    }
    const std::streamoff tamanho = arquivo.tellg();
    if (tamanho <= 0) {
        return registros;
    }
    // The integer division drops any bytes after the last whole record. For example, three whole
    // records followed by 20 stray bytes give three records.
    registros.resize(static_cast<size_t>(tamanho) / sizeof(REG_LANCAMENTO_CNLC));
    arquivo.seekg(0);
    arquivo.read(reinterpret_cast<char*>(registros.data()),
                 static_cast<std::streamsize>(registros.size() * sizeof(REG_LANCAMENTO_CNLC)));
    // A failed or short read returns no records rather than a partly filled vector.
    if (!arquivo) {
        registros.clear();
    }
    return registros;
}

// The path of a month's file in the folder (its name matched without regard to case, as in a
// folder copied from Windows); empty (no file) when the folder is unknown.
std::string CaminhoNaPasta(const std::string& pasta, const std::string& nome) {
    return pasta.empty() || nome.empty() ? std::string() : ResolveCaixa(JuntaCaminho(pasta, nome));
}

}  // namespace

// An empty folder or file name yields an empty path, which returns no records without touching the
// disk.
std::vector<REG_LANCAMENTO_CNLC> LeArquivoLancamentos(const std::string& pasta, uint16_t iMesAno) {
    const std::string caminho = CaminhoNaPasta(pasta, NomeArquivoLancamentos(iMesAno));
    return caminho.empty() ? std::vector<REG_LANCAMENTO_CNLC>() : LeRegistros(caminho);
}

HRESULT CTQLeLancamento::Abre(const std::string& bsEmpresa, uint16_t iUsuario,
                              const std::string& sDiretorio, uint16_t iDataIni, uint16_t iDataFin) {
    // Fecha runs first so that a reused reader drops its loaded month. Setting m_iMesAberto to 0
    // makes the first Proximo load m_iMesLido's file.
    Fecha();
    m_iMesLido = MesAnoDaData(iDataIni);
    m_iMesFinal = MesAnoDaData(iDataFin);
    m_iDataIni = iDataIni;
    m_iDataFin = iDataFin;
    m_sDiretorio = sDiretorio;
    // Clears the last-entry state, so LinhaComplemento gives an empty text until Proximo has
    // returned an entry of this pass.
    m_iDataUltimo = 0;
    m_lComplementoUltimo = 0;
    m_filiais.fill(0);
    m_restritos.clear();

    // The branch table is read before the permission server is created; a failure here returns
    // before any history codes are fetched.
    HRESULT hr = LeFiliaisDoUsuario(bsEmpresa, iUsuario, m_filiais);
    if (FAILED(hr)) {
        return hr;
    }
    std::unique_ptr<IHistoryPermissions> permissoes;
    hr = CriaEInicializa(permissoes,
                         [&](IHistoryPermissions& p) { return p.Inicializa(bsEmpresa); });
    // Zero-filled, so slots the server leaves unset read as the end of the list.
    std::array<int16_t, kMaximoHistoricosRestritos> codigos{};
    if (SUCCEEDED(hr)) {
        hr = permissoes->RestrictedHistories(iUsuario, codigos);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The list stops at the first 0, so any codes after it are ignored. For example, {12, 0, 40}
    // keeps only 12.
    m_restritos.assign(codigos.begin(), std::find(codigos.begin(), codigos.end(), 0));
    return S_OK;
}

void CTQLeLancamento::AbreMes() {
    Fecha();
    m_iMesAberto = m_iMesLido;
    // Starts at 1 because record 0 of each file is the zero record, not an entry.
    m_iProximo = 1;
    m_registros = LeArquivoLancamentos(m_sDiretorio, m_iMesLido);
}

bool CTQLeLancamento::Aceita(const REG_LANCAMENTO_CNLC& registro, uint16_t iData) const {
    // Only mark 1 excludes an entry; any other value of cExcluido lets it through.
    if (registro.cExcluido == 1) {
        return false;
    }
    // The range is checked before the table is indexed, so a negative branch or one above 999 is
    // rejected without a lookup.
    if (registro.iFilial < 0 || registro.iFilial > kMaiorFilialLancamento ||
        m_filiais[kInicioTabelaFiliais + static_cast<size_t>(registro.iFilial)] == 0) {
        return false;
    }
    // History 0 or below is never compared, so a 0 in m_restritos cannot hide entries that have no
    // history.
    if (registro.iHistorico > 0 && std::find(m_restritos.begin(), m_restritos.end(),
                                             registro.iHistorico) != m_restritos.end()) {
        return false;
    }
    return DataNoPeriodo(iData, m_iDataIni, m_iDataFin);
}

int CTQLeLancamento::Proximo(REG_LANCAMENTO_CNLC& registro, uint16_t& iMesAno, int32_t& lPosicao) {
    while (m_iMesLido <= m_iMesFinal) {
        if (m_iMesLido != m_iMesAberto) {
            AbreMes();
        }
        if (m_iProximo >= m_registros.size()) {
            // Stops before ++ would wrap the month to 0, which would satisfy the loop condition
            // again and restart from the first month.
            if (m_iMesLido == UINT16_MAX) {
                break;
            }
            ++m_iMesLido;
            continue;
        }
        // The post-increment lets the next call resume after this record, whether or not it is
        // accepted. n counts the zero record as 0, so the first entry has position 1.
        const uint32_t n = m_iProximo++;
        const REG_LANCAMENTO_CNLC& lido = m_registros[n];
        const uint16_t iData = DataDoMesAno(lido.cDia, m_iMesAberto);
        if (Aceita(lido, iData)) {
            registro = lido;
            iMesAno = m_iMesAberto;
            lPosicao = static_cast<int32_t>(n);
            // Remembered so LinhaComplemento reads this entry's complement from the file of the
            // month of its date.
            m_iDataUltimo = iData;
            m_lComplementoUltimo = lido.lComplemento;
            return 0;
        }
    }
    Fecha();
    return kNaoHaMais;
}

int CTQLeLancamento::LinhaComplemento(int32_t n, std::string& texto) {
    // Cleared first, so every return leaves no text from an earlier call.
    texto.clear();
    if (m_lComplementoUltimo == 0) {
        return 0;
    }
    const std::string caminho =
        CaminhoNaPasta(m_sDiretorio, NomeArquivoComplementos(MesAnoDaData(m_iDataUltimo)));
    if (const int rc = LeComplemento(caminho, m_lComplementoUltimo, texto); rc != 0) {
        return rc;
    }
    // Replaces the whole complement with its line n, as LinhaDoComplemento picks it.
    texto = LinhaDoComplemento(texto, n);
    return 0;
}

int LeTextoComplemento(const std::string& pasta, uint16_t iMesAno, uint32_t lComplemento,
                       std::string& texto) {
    // An offset of 0 returns 0 at once and leaves texto as it was, unlike LinhaComplemento, which
    // clears it.
    if (lComplemento == 0) {
        return 0;
    }
    return LeComplemento(CaminhoNaPasta(pasta, NomeArquivoComplementos(iMesAno)), lComplemento,
                         texto);
}

int CTQLeLancamento::TextoComplemento(int32_t lComplemento, uint16_t iMesAno, std::string& texto) {
    // A negative offset turns into a large unsigned one; for example, -1 becomes 4294967295.
    return LeTextoComplemento(m_sDiretorio, iMesAno, static_cast<uint32_t>(lComplemento), texto);
}

int CTQLeLancamento::Fecha() {
    // A nonzero m_iMesAberto marks a loaded month. Zeroing it makes the next Proximo reload
    // m_iMesLido's file, and a second Fecha answers 1.
    const bool aberto = m_iMesAberto != 0;
    m_iMesAberto = 0;
    m_registros.clear();
    return aberto ? 0 : 1;
}
