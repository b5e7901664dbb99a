// CExtratoBase::GravaLote: many new entries with the statement files opened once.
#include <vector>

#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/statements/extrato_base.h"
#include "server/statements/statement_records.h"

namespace {

// Record sizes passed when the two files are opened for writing.
constexpr size_t kTamanhoPrincipal = sizeof(RegistroExtrato);
constexpr size_t kTamanhoComplemento = sizeof(RegistroComplemento);

// The entries of a list that are still to be written, in order, and what happens to them.
class EntradasDoLote {
  public:
    // Keeps the caller's result and position arrays without owning them; they must hold at least
    // as many items as the list.
    EntradasDoLote(HRESULT* resultados, int32_t* posicoes)
        : resultados_(resultados), posicoes_(posicoes) {}

    // Every entry still on its way gets `hr` (a failure).
    void FalhamTodas(HRESULT hr, size_t quantidade) {
        // Only entries that still succeed are overwritten, so an earlier, more specific failure
        // such as a validation error stays as it was; the position of each entry that fails here
        // is set to 0.
        for (size_t i = 0; i < quantidade; ++i) {
            if (SUCCEEDED(resultados_[i])) {
                resultados_[i] = hr;
                posicoes_[i] = 0;
            }
        }
    }
    bool Segue(size_t i) const { return SUCCEEDED(resultados_[i]); }
    void Falha(size_t i, HRESULT hr) {
        resultados_[i] = hr;
        posicoes_[i] = 0;
    }

  private:
    HRESULT* resultados_;
    int32_t* posicoes_;
};

// Appends the records of the entries `indices` (taken from `registros`); on success
// `numeros[i]` gets the record number of entry i, on failure each of them fails.
template <class Registro>
void AcrescentaRegistros(CArquivoDados& arquivo, const std::vector<size_t>& indices,
                         const std::vector<Registro>& registros, std::vector<uint32_t>& numeros,
                         EntradasDoLote& entradas) {
    // An empty run appends nothing and makes no call on the file.
    if (indices.empty()) {
        return;
    }
    // The records are copied into one contiguous buffer so that a single call appends them all.
    // They get consecutive numbers from the first one: with primeiro 41 and entries {2, 5, 9},
    // entry 2 gets 41, entry 5 gets 42 and entry 9 gets 43.
    std::vector<Registro> juntos;
    juntos.reserve(indices.size());
    for (size_t i : indices) {
        juntos.push_back(registros[i]);
    }
    uint32_t primeiro = 0;
    if (const int rc = arquivo.GravaRegistrosNoFim(juntos.data(),
                                                   static_cast<uint32_t>(juntos.size()), &primeiro);
        rc != 0) {
        // One failed append fails every entry of the run with the same code, and their numbers
        // stay 0.
        for (size_t i : indices) {
            entradas.Falha(i, HResultDeCodigo(static_cast<uint32_t>(rc)));
        }
        return;
    }
    for (size_t k = 0; k < indices.size(); ++k) {
        numeros[indices[k]] = primeiro + static_cast<uint32_t>(k);
    }
}

}  // namespace

HRESULT CExtratoBase::GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                                const tagREGEXT_BANPS* pRegExtratops, HRESULT* phrResultados,
                                int32_t* plPosicoes) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GravaLote");
    // The count must lie between 0 and kMaiorLoteGravacao. The three pointers are required only
    // when the count is above 0, so an empty list with null pointers ends with S_OK below.
    if (lQuantidade < 0 || lQuantidade > kMaiorLoteGravacao ||
        (lQuantidade > 0 && (!pRegExtratops || !phrResultados || !plPosicoes))) {
        return E_INVALIDARG;
    }
    // The account comes first and then the branch; the file paths used below belong to this pair.
    SetNomeArquivo(iConta, iFilial);
    const auto n = static_cast<size_t>(lQuantidade);
    std::vector<RegistroExtrato> principais(n);
    std::vector<RegistroComplemento> complementos(n);
    bool algumaValida = false;
    // Each position starts at 0, and PreparaEntrada both checks the entry and builds its two
    // records, so a refused entry keeps its own error and position 0.
    for (size_t i = 0; i < n; ++i) {
        plPosicoes[i] = 0;
        phrResultados[i] = PreparaEntrada(pRegExtratops[i], 0, principais[i], complementos[i]);
        algumaValida = algumaValida || SUCCEEDED(phrResultados[i]);
    }
    // When no entry is valid, the files are never opened, so a list of refused entries creates no
    // file.
    if (!algumaValida) {
        return S_OK;
    }
    EntradasDoLote entradas(phrResultados, plPosicoes);
    // The guard closes both files on every return, the early ones included. Its close results are
    // not checked; the explicit closes below check them.
    struct Fecha {
        CArquivoDados& a;
        CArquivoDados& b;
        ~Fecha() {
            a.Fecha();
            b.Fecha();
        }
    } fecha{m_arqExtrato, m_arqComplemento};
    // When a file cannot be opened, every entry still valid fails with that code, while the call
    // itself returns S_OK, since the failures are reported per entry.
    if (int rc = AbreParaGravar(m_arqComplemento, m_sCaminhoComplemento, kTamanhoComplemento)) {
        entradas.FalhamTodas(HResultDeCodigo(static_cast<uint32_t>(rc)), n);
        return S_OK;
    }
    if (int rc = AbreParaGravar(m_arqExtrato, m_sCaminhoExtrato, kTamanhoPrincipal)) {
        entradas.FalhamTodas(HResultDeCodigo(static_cast<uint32_t>(rc)), n);
        return S_OK;
    }

    // The complements, in order: runs of new ones appended together, a rewrite in place alone.
    std::vector<uint32_t> ponteiros(n, 0);
    std::vector<size_t> novos;
    for (size_t i = 0; i < n; ++i) {
        if (!entradas.Segue(i)) {
            continue;
        }
        // A pointer of 0 asks for a new complement, which is queued. Any other value rewrites that
        // complement record in place. The queued run is appended before the rewrite, so the
        // complements reach the file in the same order as entries written one by one would put
        // them there.
        if (pRegExtratops[i].iPonteiroComplemento == 0) {
            novos.push_back(i);
            continue;
        }
        AcrescentaRegistros(m_arqComplemento, novos, complementos, ponteiros, entradas);
        novos.clear();
        ponteiros[i] = static_cast<uint32_t>(pRegExtratops[i].iPonteiroComplemento);
        if (int rc = m_arqComplemento.GravaRegistro(&complementos[i], &ponteiros[i],
                                                    kTamanhoComplemento)) {
            entradas.Falha(i, HResultDeCodigo(static_cast<uint32_t>(rc)));
        }
    }
    // The last run of new complements is appended after the loop.
    AcrescentaRegistros(m_arqComplemento, novos, complementos, ponteiros, entradas);
    for (size_t i = 0; i < n; ++i) {
        // An entry whose complement number is above kMaiorPointeiroComplemento fails with
        // E_INVALIDARG, and no main record is written for it.
        if (entradas.Segue(i) && ponteiros[i] > static_cast<uint32_t>(kMaiorPonteiroComplemento)) {
            entradas.Falha(i, E_INVALIDARG);
        }
    }
    // Close results of 0 and 1 both pass; anything above 1 fails every entry that is still valid.
    if (int rc = m_arqComplemento.Fecha(); rc > 1) {
        entradas.FalhamTodas(HResultDeCodigo(static_cast<uint32_t>(rc)), n);
        return S_OK;
    }

    // Then the main records, each pointing at its complement, all appended together.
    std::vector<size_t> principaisNovos;
    for (size_t i = 0; i < n; ++i) {
        if (entradas.Segue(i)) {
            // Each main record gets the number of its complement before the single append.
            GravaPonteiroComplemento(principais[i], ponteiros[i]);
            principaisNovos.push_back(i);
        }
    }
    std::vector<uint32_t> numeros(n, 0);
    AcrescentaRegistros(m_arqExtrato, principaisNovos, principais, numeros, entradas);
    if (int rc = m_arqExtrato.Fecha(); rc > 1) {
        entradas.FalhamTodas(HResultDeCodigo(static_cast<uint32_t>(rc)), n);
        return S_OK;
    }
    // Positions are copied out only for entries that still succeed, so each entry that failed
    // keeps 0.
    for (size_t i = 0; i < n; ++i) {
        if (entradas.Segue(i)) {
            plPosicoes[i] = static_cast<int32_t>(numeros[i]);
        }
    }
    return S_OK;
}
