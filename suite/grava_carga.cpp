/*
 * Replaces one company's data in suite.db with a load. Grava first collects the months already in
 * the company's journal, then deletes the company's rows from each table in kTabelas, rewrites the
 * three blobs of its empresas row and inserts the load's lists one after another. The first
 * failure stops it. Grava opens no transaction of its own, so a failure midway leaves partial
 * changes that the caller's transaction must roll back. GravaCarga turns a failure into
 * SUITE_E_BANCO together with the database's message.
 */
#include "suite/grava_carga.h"

#include <string_view>

#include "foundation/suite/erros_suite.h"
#include "suite/esquema.h"

namespace {

// The tables cleared for the company. sessoes, uso_sessoes and disponibilidade_anterior are not
// listed, so their rows survive a load. The empresas row is updated rather than deleted, so the
// company keeps its id.
constexpr const char* kTabelas[] = {"filiais",     "usuarios",         "contas",
                                    "bancos",      "historicos",       "documentos",
                                    "tesouraria",  "itens_tesouraria", "saldos_iniciais",
                                    "lancamentos", "configuracoes"};

// Binds a vector as one blob of its raw elements, so three uint16_t values give 6 bytes.
template <class T>
void LigaLista(Comando& cmd, int indice, const std::vector<T>& v) {
    cmd.LigaBytes(indice, v.data(), v.size() * sizeof(T));
}

// Runs one statement per element; false at the first failure.
template <class Lista, class Liga>
bool InsereTodos(BancoSuite& banco, const char* sql, int64_t empresa, const Lista& lista,
                 Liga liga) {
    // One prepared statement is reused for every item, and the company id is bound again after
    // each Reinicia.
    Comando cmd = banco.Prepara(sql);
    for (const auto& item : lista) {
        cmd.Reinicia();
        cmd.Liga(1, empresa);
        liga(cmd, item);
        // A duplicate key in the load, such as two branches with the same number, breaks the
        // table's PRIMARY KEY, fails here and stops the whole load.
        if (FAILED(cmd.Executa())) {
            return false;
        }
    }
    return !cmd.Falhou();
}

bool Grava(BancoSuite& banco, int64_t e, const Carga& c, std::set<uint16_t>& meses) {
    {
        // The months must be read before the deletes, because afterwards lancamentos no longer
        // holds the company's old rows. meses is not cleared here; GravaCarga clears it.
        Comando cmd = banco.Prepara("SELECT DISTINCT mesano FROM lancamentos WHERE empresa = ?1");
        cmd.Liga(1, e);
        while (cmd.Proximo()) {
            meses.insert(static_cast<uint16_t>(cmd.Inteiro(0)));
        }
        if (cmd.Falhou()) {
            return false;
        }
    }
    for (const char* tabela : kTabelas) {
        // The table name comes only from the fixed kTabelas list.
        Comando cmd = banco.Prepara(std::string("DELETE FROM ") + tabela + " WHERE empresa = ?1");
        if (FAILED(cmd.Liga(1, e).Executa())) {
            return false;
        }
    }
    Comando empresa = banco.Prepara(
        "UPDATE empresas SET registro = ?2, parametros_filial = ?3, parametros_plano = ?4 "
        "WHERE id = ?1");
    empresa.Liga(1, e).LigaRegistro(2, c.empresa).LigaRegistro(3, c.parametrosFilial);
    if (FAILED(empresa.LigaRegistro(4, c.parametrosPlano).Executa())) {
        return false;
    }
    // With &&, each list is inserted only if every list before it succeeded; the order follows
    // kTabelas.
    return InsereTodos(banco, "INSERT INTO filiais VALUES (?1, ?2, ?3)", e, c.filiais,
                       [](Comando& k, const Carga::Filial& f) {
                           k.Liga(2, f.numero).LigaRegistro(3, f.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO usuarios VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", e,
                       c.usuarios,
                       [](Comando& k, const Carga::Usuario& u) {
                           k.Liga(2, u.numero).Liga(3, u.nome).Liga(4, u.supervisor);
                           k.Liga(5, u.permissao);
                           LigaLista(k, 6, u.acessos);
                           k.LigaRegistro(7, u.filiais).LigaRegistro(8, u.historicos);
                       }) &&
           InsereTodos(banco, "INSERT INTO contas VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", e, c.contas,
                       [](Comando& k, const Carga::Conta& a) {
                           k.Liga(2, a.numero).Liga(3, a.codigo).Liga(4, a.classificacao);
                           // The one-character account type is stored as text of length 1.
                           k.Liga(5, std::string_view(&a.tipo, 1)).Liga(6, a.caracteristica);
                           k.LigaRegistro(7, a.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO bancos VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", e, c.bancos,
                       [](Comando& k, const Carga::Banco& b) {
                           k.Liga(2, b.conta).Liga(3, b.banco).Liga(4, b.agencia);
                           // Binding 7 before 6 does no harm, because the placeholders are
                           // numbered.
                           k.Liga(5, b.numero).LigaRegistro(7, b.reg);
                           LigaLista(k, 6, b.filiais);
                       }) &&
           InsereTodos(banco, "INSERT INTO historicos VALUES (?1, ?2, ?3, ?4)", e, c.historicos,
                       [](Comando& k, const Carga::Historico& h) {
                           k.Liga(2, h.numero).Liga(3, h.nome).LigaRegistro(4, h.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO documentos VALUES (?1, ?2, ?3, ?4)", e, c.documentos,
                       [](Comando& k, const Carga::Documento& d) {
                           k.Liga(2, d.tipo).Liga(3, d.numero);
                           // Documents already carry their record as bytes, so they are bound
                           // unchanged; tipo says which kind of row each one is.
                           k.LigaBytes(4, d.registro.data(), d.registro.size());
                       }) &&
           InsereTodos(banco, "INSERT INTO tesouraria VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", e,
                       c.tesouraria,
                       [](Comando& k, const Carga::Tesouraria& t) {
                           k.Liga(2, t.mesano).Liga(3, t.posicao);
                           k.Liga(4, ColunaData(t.reg.iDataLancamento));
                           // The availability column holds the date that DataDisponivel derives
                           // from the record, put into column order like the entry date.
                           k.Liga(5, ColunaData(DataDisponivel(t.reg))).Liga(6, t.complemento);
                           k.LigaRegistro(7, t.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO itens_tesouraria VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", e,
                       c.itens,
                       [](Comando& k, const Carga::Item& i) {
                           k.Liga(2, i.chave).Liga(3, i.mesano).Liga(4, i.mesanoLancamento);
                           k.Liga(5, i.posicaoLancamento).Liga(6, i.complemento);
                           k.LigaRegistro(7, i.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO saldos_iniciais VALUES (?1, ?2, ?3, ?4, ?5, ?6)", e,
                       c.saldosIniciais,
                       [ordem = 0](Comando& k, const Carga::SaldoInicial& s) mutable {
                           k.Liga(2, ++ordem).Liga(3, s.reg.iConta);
                           k.Liga(4, ColunaData(s.reg.iData));
                           // valor is debit minus credit: a debit of 1500 and a credit of 200 give
                           // 1300, and the value turns negative when the credit is larger.
                           k.Liga(5, s.reg.vDebito.int64 - s.reg.vCredito.int64);
                           k.LigaRegistro(6, s.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO lancamentos VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                       e, c.lancamentos,
                       [](Comando& k, const Carga::Lancamento& l) {
                           k.Liga(2, l.mesano).Liga(3, l.posicao).Liga(4, ColunaData(l.data));
                           k.Liga(5, l.reg.iContaDebito).Liga(6, l.reg.iContaCredito);
                           // excluido is stored as 1 only when cExcluido is exactly 1, and as 0
                           // for any other value.
                           k.Liga(7, l.reg.vValor.int64).Liga(8, l.reg.cExcluido == 1);
                           k.LigaRegistro(9, l.reg);
                       }) &&
           InsereTodos(banco, "INSERT INTO configuracoes VALUES (?1, ?2, ?3)", e, c.configuracoes,
                       [](Comando& k, const REG_CONFIGURACAO_CONCILIACAO& r) {
                           // Configurations are keyed by iTipo, so two with the same type make the
                           // load fail.
                           k.Liga(2, r.iTipo).LigaRegistro(3, r);
                       });
}

}  // namespace

HRESULT GravaCarga(BancoSuite& banco, int64_t empresa, const Carga& carga,
                   std::set<uint16_t>& mesesAnteriores, std::string& erro) {
    // Cleared first, so the set holds only the months read by this call.
    mesesAnteriores.clear();
    if (Grava(banco, empresa, carga, mesesAnteriores)) {
        return S_OK;
    }
    // The message is taken straight after the failure, before another statement can replace it.
    erro = banco.Erro();
    return SUITE_E_BANCO;
}
