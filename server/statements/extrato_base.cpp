/*
 * Reads and writes a bank statement stored as a pair of fixed-size-record files per account and
 * branch: a principal file ("CLE") and a complement file ("CLC"), both handled through
 * CArquivoDados. SetNomeArquivo chooses the pair and decides m_bParValido. Every read or write
 * checks that flag, opens the files it needs, and relies on ParAberto to close both files on every
 * return path. A write stores the complement first and then records its position in the principal
 * record. Searches scan the principal file in blocks, over one branch or over every active branch
 * that has a statement, and GetExtrato caches a whole table keyed by reconciliation number the
 * first time it is used.
 */
#include "server/statements/extrato_base.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "foundation/dates.h"
#include "foundation/event_log.h"
#include "foundation/exception.h"
#include "foundation/paths.h"
#include "server/statements/statement_records.h"
#include "server/storage/folder_listing.h"

namespace {

// These sizes are passed to every Abre and GravaRegistro, so both files are read as arrays of
// these structs.
constexpr size_t kTamanhoPrincipal = sizeof(RegistroExtrato);
constexpr size_t kTamanhoComplemento = sizeof(RegistroComplemento);

// Turns a nonzero CArquivoDados return code into an HRESULT through HResultDeCodigo.
HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

// Closes the files of a pair whatever way the operation ends.
class ParAberto {
  public:
    // Holds references, so both files must outlive the guard; in practice they are members of
    // CExtratoBase.
    ParAberto(CArquivoDados& principal, CArquivoDados& complemento)
        : principal_(principal), complemento_(complemento) {}
    // Calls Fecha on both files, including the complement when only the principal was opened. The
    // result of Fecha is ignored here, so methods whose writes must be confirmed call Fecha
    // themselves first and check it.
    ~ParAberto() {
        principal_.Fecha();
        complemento_.Fecha();
    }
    // Copying is deleted so that a pair is closed by exactly one guard.
    ParAberto(const ParAberto&) = delete;
    ParAberto& operator=(const ParAberto&) = delete;

  private:
    CArquivoDados& principal_;
    CArquivoDados& complemento_;
};

// Data is a fixed char array that may have no terminator; strnlen caps the length at the array
// size, so the view never reads past it.
bool DataValida(const tagREGEXT_BANPS& e) {
    return DataTextoValida(std::string_view(e.Data, strnlen(e.Data, sizeof e.Data)));
}

}  // namespace

// Opens the file for writing, then trims a trailing incomplete record. If bytes were cut, it logs
// a warning with the number of bytes removed and the count of whole records left, but still
// returns 0, so the write goes ahead on the repaired file.
int CExtratoBase::AbreParaGravar(CArquivoDados& arquivo, const std::string& caminho,
                                 size_t tamanho) {
    int rc = arquivo.Abre(caminho, 'G', tamanho, true);
    uint64_t cortados = 0;
    if (rc == 0) {
        rc = arquivo.CortaRegistroParcial(&cortados);
    }
    if (rc == 0 && cortados > 0) {
        RegistroEventos().Registra(
            EVENTLOG_WARNING_TYPE,
            static_cast<uint32_t>(HResultDeCodigo(static_cast<uint32_t>(kErroArquivoInvalido))),
            "O extrato " + arquivo.NomeArquivo() + " terminava num registro incompleto (" +
                std::to_string(cortados) + " bytes) e foi reparado: ficaram seus " +
                std::to_string(arquivo.QuantidadeRegistros()) + " registros inteiros.",
            caminho);
    }
    return rc;
}

CExtratoBase::CExtratoBase() = default;
CExtratoBase::~CExtratoBase() = default;

// The data folder must be non-empty and absolute, meaning it starts with '/'; otherwise the pair
// stays invalid and every read or write is refused with E_INVALIDARG.
bool CExtratoBase::PastaDadosValida() const {
    return !m_sDiretorio.empty() && m_sDiretorio.front() == '/';
}

// Both paths are rebuilt even when the pair is invalid. Validity also requires the branch to be at
// most kMaiorFilial, and branch 0 passes that check. Because any method that takes an account and
// a branch calls this, it also changes which pair later calls on the same object will use.
void CExtratoBase::SetNomeArquivo(uint16_t iConta, uint16_t iFilial) {
    m_bParValido = iFilial <= kMaiorFilial && PastaDadosValida();
    m_sCaminhoExtrato = m_sDiretorio + NomeArquivoExtrato("CLE", iConta, iFilial);
    m_sCaminhoComplemento = m_sDiretorio + NomeArquivoExtrato("CLC", iConta, iFilial);
}

// The path goes through ResolveCaixa before stat. The result is false when the pair is invalid or
// when stat fails for any reason.
bool CExtratoBase::ExisteExtrato() const {
    struct stat st {};
    return m_bParValido && ::stat(ResolveCaixa(m_sCaminhoExtrato).c_str(), &st) == 0;
}

// Only selects the pair; it opens nothing and always returns S_OK. An invalid pair is first
// reported by the next read or write.
HRESULT CExtratoBase::InicializaExtrato(uint16_t iConta, uint16_t iFilial) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::InicializaExtrato");
    SetNomeArquivo(iConta, iFilial);
    return S_OK;
}

// Branch numbers at or above kQuantidadeFlagsFilial are ignored without error, and FilialAtiva
// reports them as inactive.
void CExtratoBase::DefineFilialAtiva(uint16_t iFilial, bool ativa) {
    if (iFilial < kQuantidadeFlagsFilial) {
        m_filiaisAtivas[iFilial] = ativa;
    }
}

bool CExtratoBase::FilialAtiva(uint16_t iFilial) const {
    return iFilial < kQuantidadeFlagsFilial && m_filiaisAtivas[iFilial];
}

// Accepts the entry only if all of these hold: the pair is valid, the position is not negative (0
// is allowed), the complement pointer is within 0..kMaiorPonteiroComplemento, the date text is
// valid, and the value is within plus or minus kMaiorValorLancamento. A reconciled entry (nonzero
// cTipoConciliacao) gets today's date as its reconciliation date, and a CTQException from DataHoje
// becomes E_FAIL.
HRESULT CExtratoBase::PreparaEntrada(const tagREGEXT_BANPS& RegExtratops, int32_t lPosicaoIn,
                                     RegistroExtrato& principal,
                                     RegistroComplemento& complemento) const {
    if (!m_bParValido || lPosicaoIn < 0 || RegExtratops.iPonteiroComplemento < 0 ||
        RegExtratops.iPonteiroComplemento > kMaiorPonteiroComplemento ||
        !DataValida(RegExtratops) || RegExtratops.Valor.int64 > kMaiorValorLancamento ||
        RegExtratops.Valor.int64 < -kMaiorValorLancamento) {
        return E_INVALIDARG;
    }
    RegistrosDeEntrada(RegExtratops, principal, complemento);
    if (complemento.cTipoConciliacao != 0) {
        try {
            complemento.iDataConciliacao = DataHoje();
        } catch (const CTQException&) {
            return E_FAIL;
        }
    }
    return S_OK;
}

// The session argument is unused. The complement is written first because the principal record
// must carry the position that complement write returns. Both ponteiro and posicao are in/out
// values of GravaRegistro, and the final posicao is what lPosicaoOut reports.
HRESULT CExtratoBase::Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops, int32_t,
                            int32_t* lPosicaoOut) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::Grava");
    RegistroExtrato principal;
    RegistroComplemento complemento;
    if (const HRESULT hr = PreparaEntrada(RegExtratops, lPosicaoIn, principal, complemento);
        FAILED(hr)) {
        return hr;
    }
    ParAberto par(m_arqExtrato, m_arqComplemento);
    // Both files are opened before anything is written, so a failure to open the principal, such
    // as another writer holding it, leaves both files unchanged.
    if (int rc = AbreParaGravar(m_arqComplemento, m_sCaminhoComplemento, kTamanhoComplemento)) {
        return Falha(rc);
    }
    if (int rc = AbreParaGravar(m_arqExtrato, m_sCaminhoExtrato, kTamanhoPrincipal)) {
        return Falha(rc);
    }
    uint32_t ponteiro = static_cast<uint32_t>(RegExtratops.iPonteiroComplemento);
    if (int rc = m_arqComplemento.GravaRegistro(&complemento, &ponteiro, kTamanhoComplemento)) {
        return Falha(rc);
    }
    // The value checked here is the position GravaRegistro reported. By this point the complement
    // record has already been written.
    if (ponteiro > static_cast<uint32_t>(kMaiorPonteiroComplemento)) {
        return E_INVALIDARG;
    }
    // Closed explicitly so that its result is checked; codes 0 and 1 both count as success, and
    // only codes above 1 fail the write.
    if (int rc = m_arqComplemento.Fecha(); rc > 1) {
        return Falha(rc);
    }
    GravaPonteiroComplemento(principal, ponteiro);
    uint32_t posicao = static_cast<uint32_t>(lPosicaoIn);
    if (int rc = m_arqExtrato.GravaRegistro(&principal, &posicao, kTamanhoPrincipal)) {
        return Falha(rc);
    }
    if (int rc = m_arqExtrato.Fecha(); rc > 1) {
        return Falha(rc);
    }
    if (lPosicaoOut) {
        *lPosicaoOut = static_cast<int32_t>(posicao);
    }
    return S_OK;
}

HRESULT CExtratoBase::GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                              const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                              int32_t* lPosicaoOut) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GravaEx");
    SetNomeArquivo(iConta, iFilial);
    return Grava(lPosicaoIn, RegExtratops, lNumeroSessao, lPosicaoOut);
}

// Position 0 is rejected here, although Grava accepts it. Only the principal record is read, and
// the complement fields come back default-constructed.
HRESULT CExtratoBase::Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::Le");
    if (!m_bParValido || lPosicao <= 0 || !pRegExtratops) {
        return E_INVALIDARG;
    }
    ParAberto par(m_arqExtrato, m_arqComplemento);
    if (int rc = m_arqExtrato.Abre(m_sCaminhoExtrato, 'L', kTamanhoPrincipal, true)) {
        return Falha(rc);
    }
    RegistroExtrato principal;
    if (int rc = m_arqExtrato.LeRegistro(static_cast<uint32_t>(lPosicao), &principal)) {
        return Falha(rc);
    }
    *pRegExtratops = EntradaDeRegistros(principal, RegistroComplemento{});
    return S_OK;
}

// Position 0 returns kExcluiSemPosicao before the pair is checked. Deletion is logical: the record
// is read, kFlagExcluido is set, and the record is rewritten in place. It stays in the file, and
// VarreExtrato skips it.
HRESULT CExtratoBase::Exclui(int32_t lPosicao) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::Exclui");
    if (lPosicao == 0) {
        return kExcluiSemPosicao;
    }
    if (!m_bParValido || lPosicao < 0) {
        return E_INVALIDARG;
    }
    ParAberto par(m_arqExtrato, m_arqComplemento);
    if (int rc = m_arqExtrato.Abre(m_sCaminhoExtrato, 'G', kTamanhoPrincipal, true)) {
        return Falha(rc);
    }
    RegistroExtrato principal;
    uint32_t posicao = static_cast<uint32_t>(lPosicao);
    if (int rc = m_arqExtrato.LeRegistro(posicao, &principal)) {
        return Falha(rc);
    }
    principal.cFlags |= kFlagExcluido;
    if (int rc = m_arqExtrato.GravaRegistro(&principal, &posicao, kTamanhoPrincipal)) {
        return Falha(rc);
    }
    if (int rc = m_arqExtrato.Fecha(); rc > 1) {
        return Falha(rc);
    }
    return S_OK;
}

// A nonzero branch is returned on its own, whether or not it is active. For branch 0, the result
// is each branch listed by FiliaisComExtrato that DefineFilialAtiva marked active; if none is
// active, the list is empty and callers report nothing without an error.
std::vector<uint16_t> CExtratoBase::FiliaisPesquisadas(uint16_t iFilial) {
    if (iFilial != 0) {
        return {iFilial};
    }
    std::vector<uint16_t> ativas;
    for (uint16_t f : FiliaisComExtrato()) {
        if (FilialAtiva(f)) {
            ativas.push_back(f);
        }
    }
    return ativas;
}

// Adds to *quantidade instead of setting it, so callers can accumulate across branches. It reads
// blocks starting at record n, advancing n once per record, and treats kErroFimDeArquivo as normal
// completion. It skips deleted records, records with date 0 and records outside the period, and
// the positions it collects are these record indices.
HRESULT CExtratoBase::VarreExtrato(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                   uint16_t iDataFin, std::vector<uint32_t>* posicoes,
                                   int32_t* quantidade) {
    SetNomeArquivo(iConta, iFilial);
    if (!m_bParValido) {
        return E_INVALIDARG;
    }
    ParAberto par(m_arqExtrato, m_arqComplemento);
    if (int rc = m_arqExtrato.Abre(m_sCaminhoExtrato, 'L', kTamanhoPrincipal, true)) {
        return Falha(rc);
    }
    for (uint32_t n = 0;;) {
        const char* bloco = nullptr;
        uint32_t disponiveis = 0;
        const int rc = m_arqExtrato.LeRegistros(n, &bloco, &disponiveis);
        if (rc == kErroFimDeArquivo) {
            return S_OK;
        }
        if (rc != 0) {
            return Falha(rc);
        }
        for (uint32_t i = 0; i < disponiveis; ++i, ++n) {
            RegistroExtrato r;
            // The record is copied out of the block into a local struct rather than read in place
            // through a cast pointer.
            std::memcpy(&r, bloco + size_t{i} * kTamanhoPrincipal, kTamanhoPrincipal);
            if ((r.cFlags & kFlagExcluido) || r.iData == 0 ||
                !DataNoPeriodo(r.iData, iDataIni, iDataFin)) {
                continue;
            }
            ++*quantidade;
            if (posicoes) {
                posicoes->push_back(n);
            }
        }
    }
}

// Branch counts are summed into a local total; if any branch fails, *iQuantidade is left
// untouched.
HRESULT CExtratoBase::BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                               uint16_t iDataFin, int32_t* iQuantidade) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaQuantidadeMovimento");
    if (!iQuantidade) {
        return E_POINTER;
    }
    int32_t total = 0;
    for (uint16_t f : FiliaisPesquisadas(iFilial)) {
        if (HRESULT hr = VarreExtrato(f, iConta, iDataIni, iDataFin, nullptr, &total); FAILED(hr)) {
            return hr;
        }
    }
    *iQuantidade = total;
    return S_OK;
}

// Writes at most iTamanho positions across all branches, and any extra positions are dropped
// without error. With a null plPonteiros it still scans but writes nothing. The plain positions
// carry no branch, whereas the Ex variant stores branch and account with each one.
HRESULT CExtratoBase::BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta,
                                                    uint16_t iDataIni, uint16_t iDataFin,
                                                    int32_t iTamanho, int32_t* plPonteiros) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaApenasPonteirosMovimento");
    int32_t escritos = 0;
    for (uint16_t f : FiliaisPesquisadas(iFilial)) {
        std::vector<uint32_t> posicoes;
        int32_t quantidade = 0;
        if (HRESULT hr = VarreExtrato(f, iConta, iDataIni, iDataFin, &posicoes, &quantidade);
            FAILED(hr)) {
            return hr;
        }
        for (uint32_t p : posicoes) {
            if (escritos < iTamanho && plPonteiros) {
                plPonteiros[escritos++] = static_cast<int32_t>(p);
            }
        }
    }
    return S_OK;
}

HRESULT CExtratoBase::BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta,
                                                      uint16_t iDataIni, uint16_t iDataFin,
                                                      int32_t lTamanho,
                                                      tagREG_PONTEIRO_EXTRATOS* plPonteiros) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaApenasPonteirosMovimentoEx");
    int32_t escritos = 0;
    for (uint16_t f : FiliaisPesquisadas(iFilial)) {
        std::vector<uint32_t> posicoes;
        int32_t quantidade = 0;
        if (HRESULT hr = VarreExtrato(f, iConta, iDataIni, iDataFin, &posicoes, &quantidade);
            FAILED(hr)) {
            return hr;
        }
        for (uint32_t p : posicoes) {
            if (escritos < lTamanho && plPonteiros) {
                plPonteiros[escritos++] = {static_cast<int32_t>(p), f, iConta};
            }
        }
    }
    return S_OK;
}

// Opens the principal file and then the complement file, both read-only. Callers create a
// ParAberto first, so if opening the complement fails, the principal is still closed.
HRESULT CExtratoBase::AbreParParaLeitura(uint16_t iConta, uint16_t iFilial) {
    SetNomeArquivo(iConta, iFilial);
    if (!m_bParValido) {
        return E_INVALIDARG;
    }
    if (int rc = m_arqExtrato.Abre(m_sCaminhoExtrato, 'L', kTamanhoPrincipal, true)) {
        return Falha(rc);
    }
    if (int rc = m_arqComplemento.Abre(m_sCaminhoComplemento, 'L', kTamanhoComplemento, true)) {
        return Falha(rc);
    }
    return S_OK;
}

// Null buffers are checked only when lTamanho is positive; a size of zero or less just opens the
// pair and returns S_OK. A position of 0 or less stops the loop with E_INVALIDARG, leaving earlier
// elements already filled. A missing or unreadable complement gives a zeroed complement instead of
// an error.
HRESULT CExtratoBase::BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                              const int32_t* pListaPosicao,
                                              tagREGEXT_BANPS* pListaRegExtratops) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaRegistrosMovimento");
    if (lTamanho > 0 && (!pListaPosicao || !pListaRegExtratops)) {
        return E_POINTER;
    }
    ParAberto par(m_arqExtrato, m_arqComplemento);
    if (HRESULT hr = AbreParParaLeitura(iConta, iFilial); FAILED(hr)) {
        return hr;
    }
    for (int32_t i = 0; i < lTamanho; ++i) {
        if (pListaPosicao[i] <= 0) {
            return E_INVALIDARG;
        }
        RegistroExtrato principal;
        if (int rc = m_arqExtrato.LeRegistro(static_cast<uint32_t>(pListaPosicao[i]), &principal)) {
            return Falha(rc);
        }
        RegistroComplemento complemento{};
        const uint32_t ponteiro = LePonteiroComplemento(principal);
        if (ponteiro < 1 || m_arqComplemento.LeRegistro(ponteiro, &complemento) != 0) {
            complemento = RegistroComplemento{};
        }
        pListaRegExtratops[i] = EntradaDeRegistros(principal, complemento);
        pListaRegExtratops[i].Posicao = static_cast<uint32_t>(pListaPosicao[i]);
        pListaRegExtratops[i].iFilial = iFilial;
        pListaRegExtratops[i].iConta = iConta;
    }
    return S_OK;
}

// Reopens the pair for each searched branch and fills only the elements whose branch matches it,
// keeping each output at the same index as its pointer. Elements for branches that are not
// searched are left untouched. Unlike BuscaRegistrosMovimento, a failed complement read fails the
// whole call.
HRESULT CExtratoBase::BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                                const tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                                tagREGEXT_BANPS* pListaRegExtratops) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaRegistrosMovimentoEx");
    if (lTamanho > 0 && (!plPonteiros || !pListaRegExtratops)) {
        return E_POINTER;
    }
    for (uint16_t f : FiliaisPesquisadas(iFilial)) {
        ParAberto par(m_arqExtrato, m_arqComplemento);
        if (HRESULT hr = AbreParParaLeitura(iConta, f); FAILED(hr)) {
            return hr;
        }
        for (int32_t i = 0; i < lTamanho; ++i) {
            const tagREG_PONTEIRO_EXTRATOS& p = plPonteiros[i];
            if (p.iFilial != f) {
                continue;
            }
            if (p.lPonteiro <= 0) {
                return E_INVALIDARG;
            }
            RegistroExtrato principal;
            if (int rc = m_arqExtrato.LeRegistro(static_cast<uint32_t>(p.lPonteiro), &principal)) {
                return Falha(rc);
            }
            RegistroComplemento complemento{};
            if (const uint32_t ponteiro = LePonteiroComplemento(principal); ponteiro >= 1) {
                if (int rc = m_arqComplemento.LeRegistro(ponteiro, &complemento)) {
                    return Falha(rc);
                }
            }
            pListaRegExtratops[i] = EntradaDeRegistros(principal, complemento);
            pListaRegExtratops[i].Posicao = static_cast<uint32_t>(p.lPonteiro);
            pListaRegExtratops[i].iFilial = p.iFilial;
            pListaRegExtratops[i].iConta = p.iConta;
        }
    }
    return S_OK;
}

// The first call opens the pair for this account and branch and loads principal records from 0
// until the first read fails, keyed by the complement's reconciliation number. Later calls use
// that table whatever branch and account they pass. A number that is not found still returns S_OK
// and leaves the output untouched.
HRESULT CExtratoBase::GetExtrato(uint16_t iFilial, uint16_t iConta, uint32_t lNumeroConciliacao,
                                 tagREGEXT_BANPS* pRegExtratops) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetExtrato");
    if (!m_bTabelaExtratosLida) {
        ParAberto par(m_arqExtrato, m_arqComplemento);
        if (HRESULT hr = AbreParParaLeitura(iConta, iFilial); FAILED(hr)) {
            return hr;
        }
        // The flag is set only after the pair opens, so a failed open lets a later call try the
        // load again.
        m_bTabelaExtratosLida = true;
        m_tabelaExtratos.reserve(100000);
        RegistroExtrato principal;
        for (uint32_t n = 0; m_arqExtrato.LeRegistro(n, &principal) == 0; ++n) {
            const uint32_t ponteiro = LePonteiroComplemento(principal);
            RegistroComplemento complemento;
            // Records without a complement pointer are skipped. A failed complement read ends the
            // load, and a repeated reconciliation number keeps the later record.
            if (ponteiro < 1) {
                continue;
            }
            if (m_arqComplemento.LeRegistro(ponteiro, &complemento) != 0) {
                break;
            }
            m_tabelaExtratos[complemento.lNumeroConciliacao] =
                EntradaDeRegistros(principal, complemento);
        }
    }
    if (auto it = m_tabelaExtratos.find(lNumeroConciliacao);
        it != m_tabelaExtratos.end() && pRegExtratops) {
        *pRegExtratops = it->second;
    }
    return S_OK;
}
