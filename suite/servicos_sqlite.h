// The suite's services over suite.db (and the company list over this machine's hive), one
// creator per service class.
#pragma once

#include <memory>

#include "foundation/suite/fabrica_servicos.h"

// Each creator takes no arguments and returns a new service through unique_ptr, so the caller owns
// it. The treasury and balance services built here get their company later, through Inicializa.
std::unique_ptr<ServicoSuite> NovoUsuarioSqlite();
std::unique_ptr<ServicoSuite> NovaPermissaoHistoricoSqlite();
std::unique_ptr<ServicoSuite> NovaSessaoUsuarioSqlite();
std::unique_ptr<ServicoSuite> NovaFilialSqlite();
std::unique_ptr<ServicoSuite> NovosParametrosEmpresaSqlite();
std::unique_ptr<ServicoSuite> NovoPlanoSqlite();
std::unique_ptr<ServicoSuite> NovoPlanoDFSqlite();
std::unique_ptr<ServicoSuite> NovosBancosSqlite();
std::unique_ptr<ServicoSuite> NovosSaldosBancoSqlite();
std::unique_ptr<ServicoSuite> NovoHistoricoSqlite();
std::unique_ptr<ServicoSuite> NovaTesourariaSqlite();
std::unique_ptr<ServicoSuite> NovosItensTesourariaSqlite();
std::unique_ptr<ServicoSuite> NovosDocumentosSqlite();
// These two build the accounting-balance and opening-balance services, which share nothing but the
// way they open the company.
std::unique_ptr<ServicoSuite> NovosSaldosContabeisSqlite();
std::unique_ptr<ServicoSuite> NovosSaldosIniciaisSqlite();
std::unique_ptr<ServicoSuite> NovosLancamentosContabeisSqlite();
std::unique_ptr<ServicoSuite> NovasEmpresasDoRegistro();
