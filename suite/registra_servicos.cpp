/*
 * Fills the default service factory with one creator per service interface. Each Registra call
 * pairs an interface's kClasse key with a function that builds a new implementation of it.
 * RegistraServicosSuite does all seventeen pairings in one pass and keeps no state of its own, so
 * the factory is the only place the pairings live.
 */
#include "suite/registra_servicos.h"

#include "foundation/suite/banco.h"
#include "foundation/suite/documentos.h"
#include "foundation/suite/empresas_modulo.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/historico.h"
#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/lancamentos_contabeis.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"
#include "foundation/suite/plano_df.h"
#include "foundation/suite/saldo_banco.h"
#include "foundation/suite/saldo_contabil.h"
#include "foundation/suite/saldo_inicial.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/tesouraria.h"
#include "foundation/suite/usuario.h"
#include "suite/servicos_sqlite.h"

void RegistraServicosSuite() {
    // A reference, so the registrations go into the factory FabricaServicosPadrao returns, not
    // into a local copy that would vanish when the function returns.
    FabricaServicos& f = FabricaServicosPadrao();
    f.Registra(ITQCN_Usuario::kClasse, NovoUsuarioSqlite);
    f.Registra(IHistoryPermissions::kClasse, NovaPermissaoHistoricoSqlite);
    f.Registra(IUserSessions::kClasse, NovaSessaoUsuarioSqlite);
    f.Registra(ITQCN_Filial::kClasse, NovaFilialSqlite);
    f.Registra(ICompanyParameters::kClasse, NovosParametrosEmpresaSqlite);
    f.Registra(ITQCN_Plano::kClasse, NovoPlanoSqlite);
    f.Registra(ITQDF_Plano::kClasse, NovoPlanoDFSqlite);
    f.Registra(IBankAccounts::kClasse, NovosBancosSqlite);
    f.Registra(IBankAccountBalances::kClasse, NovosSaldosBancoSqlite);
    f.Registra(ITQCN_Historico::kClasse, NovoHistoricoSqlite);
    f.Registra(ITreasury::kClasse, NovaTesourariaSqlite);
    f.Registra(ITreasuryItems::kClasse, NovosItensTesourariaSqlite);
    f.Registra(IDocumentRegisters::kClasse, NovosDocumentosSqlite);
    f.Registra(IAccountingBalances::kClasse, NovosSaldosContabeisSqlite);
    f.Registra(IOpeningBalances::kClasse, NovosSaldosIniciaisSqlite);
    f.Registra(IAccountingEntries::kClasse, NovosLancamentosContabeisSqlite);
    // The company list is the one service here whose creator is not one of the Sqlite-named ones.
    f.Registra(IModuleCompanies::kClasse, NovasEmpresasDoRegistro);
}
