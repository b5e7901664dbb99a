// CExtratoBase: the statement store of a company session. It keeps, per branch and bank account,
// the pair of statement files CLE/CLC in the company's data folder; entries are written, read,
// deleted (a flag, never a removal), counted and listed by period, and the branches and accounts
// that have statements are listed. Every method returns S_OK, 0x80040000 | record-file code, or
// E_INVALIDARG for a request that names no valid record or statement.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/session_base.h"
#include "foundation/suite/tesouraria.h"
#include "foundation/suite/usuario.h"
#include "server/host/typelib/records_balance.h"
#include "server/host/typelib/records_links.h"
#include "server/host/typelib/records_settings.h"
#include "server/host/typelib/records_statement.h"
#include "server/host/typelib/records_treasury.h"
#include "server/storage/record_file.h"

class ContadorConciliacao;
class MarcasPendentes;
struct GrupoConciliacao;
struct RegistroComplemento;
struct RegistroExtrato;
struct RegistroMarca;

// Whether the company, by the name it is shown with, is the one whose treasury keeps the
// availability date where the others keep the posting date (BuscaConciliacaoEx exchanges the two).
bool EmpresaTrocaDatasTesouraria(std::string_view sNomeEmpresa);

// Branches have three digits in the file names; the active flags cover 0-998.
inline constexpr uint16_t kMaiorFilial = 999;
inline constexpr size_t kQuantidadeFlagsFilial = 999;

class CExtratoBase : public CCNSBase {
  public:
    CExtratoBase();
    ~CExtratoBase() override;

    // Opens the session: the company's folders, the branches the user may see (from the suite's
    // user server) and, once per company, the upgrade of the treasury's transfer marks. A company
    // whose data folder is empty or relative is refused with 0x80040000 | 16217.
    HRESULT Inicializa(const std::string& bsName, uint16_t iUsuario, int32_t lNumeroSessao);
    // Ends the session and releases the treasury connection.
    HRESULT Finaliza();

    // Selects the statement pair that Grava, Le and Exclui use. Always S_OK.
    HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial);
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut);
    HRESULT GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                    const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                    int32_t* lPosicaoOut);
    // Selects the pair and writes new entries as that many Grava(0, entry) calls would, each
    // with its own result and record number, the pair's files opened once for all of them: the
    // complements are written and their file closed, then the main records, so that a process
    // killed on the way leaves whole records only and no main record without its complement.
    // S_OK when every entry has its result; E_INVALIDARG (nothing written) for a count below 0
    // or above kMaiorLoteGravacao or a missing array.
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* pRegExtratops, HRESULT* phrResultados,
                      int32_t* plPosicoes);
    // The main record only: the complement's fields come back empty.
    HRESULT Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops);
    HRESULT Exclui(int32_t lPosicao);

    HRESULT BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                     uint16_t iDataFin, int32_t* iQuantidade);
    HRESULT BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                          uint16_t iDataFin, int32_t iTamanho,
                                          int32_t* plPonteiros);
    HRESULT BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                            uint16_t iDataFin, int32_t lTamanho,
                                            tagREG_PONTEIRO_EXTRATOS* plPonteiros);
    HRESULT BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                    const int32_t* pListaPosicao,
                                    tagREGEXT_BANPS* pListaRegExtratops);
    HRESULT BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                      const tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                      tagREGEXT_BANPS* pListaRegExtratops);

    HRESULT BuscaQuantidadeFiliais(uint16_t* iQuantidade);
    HRESULT BuscaPonteirosFilial(uint16_t iTamanho, _REG_INDEX_FILIALPS* pListaIndexFilialps);
    HRESULT BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade);
    HRESULT BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                _REG_INDEX_CONTAPS* pListaIndexContaps);

    // Monthly balances (CLSALDO.DAT), one record per account, branch and month.
    HRESULT GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY* vSaldoAnterior,
                     CURRENCY* vSaldoAtual);
    // Stores the month's balances; a file that cannot be opened or written is reported.
    HRESULT SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY vSaldoAnterior,
                     CURRENCY vSaldoAtual);
    HRESULT GetQuantidadeSaldos(uint16_t* iQuantidade);
    HRESULT GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos);
    // The balance of the record's account and branch for its month, or of the latest earlier month
    // (iMesAno 0 when there is none).
    HRESULT GetSaldoMaisAtual(REG_SALDOS* pRegSaldo);

    // The account's balance at the start of day iDataIni: the opening balance of the latest month
    // with a balance, moved by the entries from that month's first day to the day before; with
    // branch 0, summed over the branches the user may see.
    HRESULT GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, CURRENCY* vSaldo);
    // The account's balance at the end of day iData: as GetSaldoConta, with the entries of that
    // day too.
    HRESULT GetSaldoContaFimDoDia(uint16_t iFilial, uint16_t iConta, uint16_t iData,
                                  CURRENCY* vSaldo);

    // The statement entries and treasury entries of a period in their reconciliation state; the
    // extended form takes the report's and the balance's further inputs.
    HRESULT BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                             uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                             uint16_t iPonteiroBanco, uint16_t iFilial,
                             tagARRAY_CONCILIACAO* ppRegConciliacao);
    HRESULT BuscaConciliacaoEx(const std::string& bsModo, const std::string& bsModoExt,
                               uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                               uint16_t iPonteiroBanco, uint16_t iFilial,
                               tagARRAY_CONCILIACAO* ppRegConciliacao, int32_t bPosteriorDataFinal,
                               int32_t bSomenteExtratos, int32_t bExtratoPosterior,
                               const std::string& sNomeEmpresa);
    // Pairs open statement entries with open treasury entries and numbers each pair.
    HRESULT ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                          uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                          uint16_t iFilial, uint8_t cVerificarDocumento,
                                          int32_t* iExtratosRestantes);
    // Records a group chosen by the user as one reconciliation; the group is checked whole
    // before anything is written.
    HRESULT ProcessaConciliacaoManual(int32_t lQtdExtratos, const tagREGEXT_BANPS* pRegExtrato,
                                      int32_t lQtdTesouraria,
                                      const tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                      uint16_t iPonteiroBanco);
    // Reads what automatic postings would need; writes nothing.
    HRESULT ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                           uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                           uint16_t iFilial);
    // The treasury connection, possibly empty; it stays the object's.
    ITreasury* GetPonteiroTesouraria() const { return m_tesouraria.get(); }

    // The live links to accounting entries of a period as "next number\nmonth-position\n...".
    HRESULT BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim);

    // The bank's last reconciliation number (CLNrCons.DAT) and its storing; the record read last
    // is the one stored.
    HRESULT GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao);
    HRESULT SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao);
    // The pair's key (CLTABELA.DAT), given on first request. Returns a bare record-file code on
    // failure, as do the link methods.
    HRESULT GetChave(tagREG_TABELAPS* pRegTabelaps);
    HRESULT GravaConcCN(const tagREG_CONCCNPS& RegConcCNps);
    HRESULT ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps);
    // Writes a text file with a plain name into the installation's reports folder (Windows-1252).
    HRESULT EnviaArquivo(const REG_ARQUIVO& RegArquivo);

    // Whether the company's data folder is known and absolute; with any other folder the store
    // writes nothing (its files would land wherever the server runs).
    bool PastaDadosValida() const;
    // Selects the pair without any other effect.
    void SetNomeArquivo(uint16_t iConta, uint16_t iFilial);
    // Whether the selected main file exists (its name matched without regard to case).
    bool ExisteExtrato() const;
    // The entry that carries a reconciliation number, from a table filled once, from the statement
    // named by the first call that reads it (a statement whose entries carry no number is not read
    // again); the output is left as it was when no entry carries it.
    HRESULT GetExtrato(uint16_t iFilial, uint16_t iConta, uint32_t lNumeroConciliacao,
                       tagREGEXT_BANPS* pRegExtratops);

    // The branches the user may see (set by the session set-up).
    void DefineFilialAtiva(uint16_t iFilial, bool ativa);
    bool FilialAtiva(uint16_t iFilial) const;

  protected:
    // Opens a statement file for writing. One that ends in a partial record (a write cut by a
    // crash or a file size limit in an older version) is cut back to its whole records first, and
    // the event log says so, so that the statement takes new entries again.
    static int AbreParaGravar(CArquivoDados& arquivo, const std::string& caminho, size_t tamanho);
    // Checks an entry as Grava does and builds its two records.
    HRESULT PreparaEntrada(const tagREGEXT_BANPS& RegExtratops, int32_t lPosicaoIn,
                           RegistroExtrato& principal, RegistroComplemento& complemento) const;
    HRESULT AtualizaParaV2();
    HRESULT GaranteTesouraria();
    HRESULT BuscaTesouraria(const REG_FILTRO_TESOURARIA& filtro, const std::string& bancos,
                            std::vector<tagREG_TESOURARIA_CONCILIACAO>& saida);
    // The entries of a statement in a date range (with branch 0, of every visible branch unless
    // the branch form is asked for).
    HRESULT LeExtratos(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFim,
                       std::vector<tagREGEXT_BANPS>& saida, bool formaFilial = false);
    // The master record; a store that cannot read it answers a failure HRESULT.
    HRESULT LeMestre(_REG_MESTRE* mestre);

    // Reconciliation runs (the counter held, cut runs completed, each reconciliation marked on
    // all its sides or put back). IniciaRodada holds the counter, makes the marks a cut run left
    // and, for a bank without a counter record, goes on from the highest number its entries carry.
    HRESULT IniciaRodada(ContadorConciliacao& contador, MarcasPendentes& marcas,
                         uint16_t iPonteiroBanco);
    // Numbers the groups, stores the numbers and lists the marks, then marks group after group;
    // *feitos tells how many groups were marked when it returns.
    HRESULT GravaGrupos(ContadorConciliacao& contador, MarcasPendentes& marcas,
                        uint16_t iPonteiroBanco, std::vector<GrupoConciliacao>& grupos,
                        size_t* feitos);
    HRESULT GravaGrupo(const GrupoConciliacao& grupo, uint16_t iPonteiroBanco, bool* desfeito);
    HRESULT DesfazGrupo(const std::vector<tagREGEXT_BANPS>& originais,
                        const std::vector<RegistroMarca>& tesouraria, uint16_t iPonteiroBanco);
    HRESULT FazMarca(const RegistroMarca& marca);
    // The highest reconciliation number on the account's statement entries of every branch.
    HRESULT MaiorNumeroDoBanco(uint16_t iConta, uint32_t* maior);
    // One whole entry (main and complement record) of a statement.
    HRESULT LeEntrada(uint16_t iFilial, uint16_t iConta, uint32_t lPosicao, tagREGEXT_BANPS* e);

    // The account's balance from the opening balance of month iMesAno (or of the latest earlier
    // month with one) moved by the entries from that month's first day up to iUltimoDia.
    HRESULT SaldoContaAte(uint16_t iFilial, uint16_t iConta, uint16_t iMesAno, uint16_t iUltimoDia,
                          CURRENCY* vSaldo);
    // Branches searched for a branch argument: that one, or every active branch with statements.
    std::vector<uint16_t> FiliaisPesquisadas(uint16_t iFilial);
    // Selects the pair and opens both of its files for reading (created when missing); the caller
    // closes them.
    HRESULT AbreParParaLeitura(uint16_t iConta, uint16_t iFilial);
    // Counts or collects the live entries of one statement in a date range.
    HRESULT VarreExtrato(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                         std::vector<uint32_t>* posicoes, int32_t* quantidade);
    // Branch numbers of the statement files (pattern "CLE?????.???"), ascending and distinct.
    std::vector<uint16_t> FiliaisComExtrato() const;
    std::vector<uint16_t> ContasDaFilial(uint16_t iFilial) const;
    // Walks the balance records from 1, calling visita(number, record) until it answers false;
    // 0 at the end of the file, else the failing code.
    template <class Visita>
    static int PercorreSaldos(CArquivoDados& arquivo, Visita visita);

    CArquivoDados m_arqExtrato;
    CArquivoDados m_arqComplemento;
    std::string m_sCaminhoExtrato;
    std::string m_sCaminhoComplemento;
    bool m_bParValido = false;
    std::array<bool, kQuantidadeFlagsFilial> m_filiaisAtivas{};
    std::unordered_map<uint32_t, tagREGEXT_BANPS> m_tabelaExtratos;
    bool m_bTabelaExtratosLida = false;
    TABELA_FILIAIS m_tabelaFiliais{};
    std::unique_ptr<ITreasury> m_tesouraria;
    // The CLNrCons.DAT record found by the last GetUltimoNrConciliacao (0 when none).
    uint32_t m_iRegistroNumero = 0;
};
