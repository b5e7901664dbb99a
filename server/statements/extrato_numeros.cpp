// Reconciliation counters, pair keys, links to accounting entries and files sent to the server.
#include <chrono>
#include <cstring>
#include <thread>

#include "foundation/dates.h"
#include "foundation/paths.h"
#include "foundation/suite/lancamentos_contabeis.h"
#include "foundation/text.h"
#include "server/statements/extrato_base.h"
#include "server/statements/report_folder_file.h"
#include "server/statements/store_records.h"

namespace {

// Turns a storage error code into an HRESULT.
HRESULT Falha(int codigo) {
    return HResultDeCodigo(static_cast<uint32_t>(codigo));
}

}  // namespace

// Reads the last reconciliation number stored for a bank and keeps the number of its record in
// m_iRegistroNumero for SalvaArqNumConciliacao. A bank with no record gives 0.
HRESULT CExtratoBase::GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetUltimoNrConciliacao");
    if (!lNrConciliacao) {
        return E_POINTER;
    }
    const std::string caminho = m_sDiretorio + kArquivoNumeros;
    CArquivoDados arquivo;
    int rc = arquivo.Abre(caminho, 'L', sizeof(RegistroNumeroConciliacao), true);
    // A missing file is created with one zeroed record at its start and then reopened for reading,
    // so the scan below always has a file to read.
    if (rc == kErroArquivoNaoEncontrado) {
        const RegistroNumeroConciliacao zero{};
        rc = arquivo.Abre(caminho, 'C', sizeof zero, false);
        if (rc == 0) {
            rc = arquivo.GravaInicio(&zero, sizeof zero);
        }
        arquivo.Fecha();
        if (rc == 0) {
            rc = arquivo.Abre(caminho, 'L', sizeof zero, false);
        }
    }
    if (rc != 0) {
        return Falha(rc);
    }
    // When no record matches, 0 is kept; GravaRegistro then assigns a new record number, as
    // GetChave also relies on.
    m_iRegistroNumero = 0;
    uint32_t numero = 0;
    RegistroNumeroConciliacao r;
    // Records are numbered from 1, and when several match the last one wins. Only the end-of-file
    // code ends the scan cleanly; any other code is returned as a failure.
    for (uint32_t n = 1; (rc = arquivo.LeRegistro(n, &r)) == 0; ++n) {
        if (r.iPonteiroBanco == iPonteiroBanco) {
            numero = r.lNrConciliacao;
            m_iRegistroNumero = n;
        }
    }
    if (rc != kErroFimDeArquivo) {
        return Falha(rc);
    }
    *lNrConciliacao = numero;
    return S_OK;
}

// Expects GetUltimoNrConciliacao to have run for the same bank, since it writes to the record
// found there, or adds a new one when that number is 0.
HRESULT CExtratoBase::SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::SalvaArqNumConciliacao");
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoNumeros, 'G',
                              sizeof(RegistroNumeroConciliacao), false)) {
        return Falha(rc);
    }
    RegistroNumeroConciliacao r{};
    r.lNrConciliacao = lNrConciliacao;
    r.iPonteiroBanco = iPonteiroBanco;
    uint32_t posicao = m_iRegistroNumero;
    if (int rc = arquivo.GravaRegistro(&r, &posicao, sizeof r)) {
        return Falha(rc);
    }
    // The record number written is kept, so a later save for the same bank overwrites this record
    // instead of adding another.
    m_iRegistroNumero = posicao;
    if (int rc = arquivo.Fecha(); rc > 1) {
        return Falha(rc);
    }
    return S_OK;
}

// Looks up the (account, branch) pair in the table file. The caller's iChave is checked only after
// the scan, so it must be 0 on entry for a missing pair to be added.
HRESULT CExtratoBase::GetChave(tagREG_TABELAPS* pRegTabelaps) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GetChave");
    if (!pRegTabelaps) {
        return E_POINTER;
    }
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoTabela, 'G', sizeof(RegistroTabela), true)) {
        return rc;
    }
    RegistroTabela r;
    uint32_t n = 1;
    int rc = 0;
    for (; (rc = arquivo.LeRegistro(n, &r)) == 0; ++n) {
        if (r.iConta == pRegTabelaps->iConta && r.iFilial == pRegTabelaps->iFilial) {
            pRegTabelaps->lPosicao = r.lPosicao;
            pRegTabelaps->iChave = r.iChave;
            break;
        }
    }
    if (rc != 0 && rc != kErroFimDeArquivo) {
        return rc;
    }
    if (pRegTabelaps->iChave == 0) {
        RegistroTabela novo{};
        // After a scan that found nothing, n is the first number past the end: with 4 records it
        // is 5. The position that GravaRegistro returns then replaces it as both the position and
        // the key.
        novo.lPosicao = n;
        novo.iConta = pRegTabelaps->iConta;
        novo.iFilial = pRegTabelaps->iFilial;
        novo.iChave = static_cast<uint16_t>(n);
        uint32_t posicao = 0;
        if (int grava = arquivo.GravaRegistro(&novo, &posicao, sizeof novo)) {
            return grava;
        }
        pRegTabelaps->lPosicao = posicao;
        pRegTabelaps->iChave = static_cast<uint16_t>(posicao);
    }
    if (int fecha = arquivo.Fecha(); fecha > 1) {
        return fecha;
    }
    return S_OK;
}

HRESULT CExtratoBase::GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::GravaConcCN");
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoConcCN, 'G', sizeof(RegistroConcCN), true)) {
        return rc;
    }
    RegistroConcCN r{};
    r.iMesAnoLancamento = RegConcCNps.iMesAnoLancamento;
    r.lPosicaoLancamento = RegConcCNps.lPosicaoLancamento;
    r.lNumeroConciliacao = RegConcCNps.lNumeroConciliacao;
    uint32_t posicao = 0;
    if (int rc = arquivo.GravaRegistro(&r, &posicao, sizeof r)) {
        return rc;
    }
    if (int rc = arquivo.Fecha(); rc > 1) {
        return rc;
    }
    return S_OK;
}

// Marks as deleted, in place, the first record not yet deleted whose month and entry position
// match; the record stays in the file. Nothing is written when no record matches.
HRESULT CExtratoBase::ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::ExcluiConcCN");
    CArquivoDados arquivo;
    if (int rc = arquivo.Abre(m_sDiretorio + kArquivoConcCN, 'G', sizeof(RegistroConcCN), true)) {
        return rc;
    }
    RegistroConcCN r;
    int rc = 0;
    for (uint32_t n = 1; (rc = arquivo.LeRegistro(n, &r)) == 0; ++n) {
        if (r.cExcluido == 0 && r.iMesAnoLancamento == RegConcCNps.iMesAnoLancamento &&
            r.lPosicaoLancamento == RegConcCNps.lPosicaoLancamento) {
            r.cExcluido = 1;
            uint32_t posicao = n;
            if (int grava = arquivo.GravaRegistro(&r, &posicao, sizeof r)) {
                return grava;
            }
            break;
        }
    }
    if (rc != 0 && rc != kErroFimDeArquivo) {
        return rc;
    }
    if (int fecha = arquivo.Fecha(); fecha > 1) {
        return fecha;
    }
    return S_OK;
}

// The name is checked before the reports folder is looked up, and the contents are converted from
// UTF-8 to code page 1252 before they are written.
HRESULT CExtratoBase::EnviaArquivo(const REG_ARQUIVO& RegArquivo) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::EnviaArquivo");
    if (const HRESULT hr = ConfereNomeEnviado(RegArquivo.bsNomeArquivo); FAILED(hr)) {
        return hr;
    }
    std::string pasta;
    if (int rc = CaminhoRelatorios(pasta)) {
        return Falha(rc);
    }
    return GravaArquivoRelatorios(pasta, RegArquivo.bsNomeArquivo,
                                  Utf8ParaCp1252(RegArquivo.bsDadosArquivo));
}

HRESULT CExtratoBase::BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) {
    EscopoRastreio escopo(m_pTimer, "CExtratoBase::BuscaConcCN");
    if (!bsConcCN) {
        return E_POINTER;
    }
    CArquivoDados arquivo;
    int rc = 0;
    // Up to six attempts to open the file, two seconds apart, that is five waits and about ten
    // seconds in all, before the open error is returned.
    for (int espera = 0;; ++espera) {
        rc = arquivo.Abre(m_sDiretorio + kArquivoConcCN, 'G', sizeof(RegistroConcCN), true);
        if (rc == 0 || espera == 5) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<IAccountingEntries> lancamentos;
    if (HRESULT hr = CriaEInicializa(lancamentos,
                                     [this](IAccountingEntries& l) {
                                         return l.Inicializa(m_sNomeEmpresa, m_iUsuario,
                                                             m_lNumeroSessao);
                                     });
        FAILED(hr)) {
        return hr;
    }
    uint32_t ultimo = 0;
    std::string lista;
    RegistroConcCN r;
    for (uint32_t n = 1; arquivo.LeRegistro(n, &r) == 0; ++n) {
        int32_t atual = static_cast<int32_t>(r.lPosicaoLancamento);
        int32_t movida = atual;
        // A position is moved only when the accounting module answers with one.
        if (SUCCEEDED(lancamentos->CurrentPosition(r.iMesAnoLancamento, atual, &movida)) &&
            movida > 0) {
            atual = movida;
        }
        // A moved position is written back, so the stored link follows the accounting entry from
        // then on.
        if (static_cast<uint32_t>(atual) != r.lPosicaoLancamento) {
            r.lPosicaoLancamento = static_cast<uint32_t>(atual);
            uint32_t posicao = n;
            if (int grava = arquivo.GravaRegistro(&r, &posicao, sizeof r)) {
                return grava;
            }
        }
        REG_LANCAMENTO_CONTABIL lancamento{};
        // The result of the read is not checked; the zeroed record leaves both accounts at 0, so
        // an entry that was not read is left out.
        lancamentos->ReadEntry(atual, r.iMesAnoLancamento, lancamento);
        // The period filter is off when either bound is 0.
        const bool noPeriodo =
            iDataIni == 0 || iDataFim == 0 || DataNoPeriodo(lancamento.iData, iDataIni, iDataFim);
        if ((lancamento.iContaDebito != 0 || lancamento.iContaCredito != 0) && noPeriodo) {
            // The number is taken from the last record in file order that passes, deleted ones
            // included. For example, records numbered 5 and then 3 leave 3, so the first line is
            // "4".
            ultimo = r.lNumeroConciliacao;
            if (r.cExcluido == 0) {
                lista += std::to_string(r.iMesAnoLancamento) + "-" + std::to_string(atual) + "\n";
            }
        }
    }
    arquivo.Fecha();
    lancamentos->Finaliza();
    *bsConcCN = std::to_string(ultimo + 1) + "\n" + lista;
    return S_OK;
}
