@0xa2f3f03693ac52fe;

# The server's business interfaces on the wire. Every method answers with the HRESULT of the
# business object (hr) and the values of its output arguments; records travel as their packed
# bytes and lists of records as the bytes of the records one after the other. A method with pointer
# arguments carries `nulos`, bit i set when its i-th pointer argument (in declaration order) is
# null: nothing else travels for that argument and the object receives the null.

using Cxx = import "/capnp/c++.capnp";
$Cxx.namespace("rivedu::wire");

interface Fabrica {
  criaConciliacao @0 () -> (hr :Int32, objeto :Conciliacao);
  criaPropriedadesCBN @1 () -> (hr :Int32, objeto :PropriedadesCBN);
  criaExtrato @2 () -> (hr :Int32, objeto :Extrato);
  criaImportacaoCBN @3 () -> (hr :Int32, objeto :ImportacaoCBN);
  criaMestre @4 () -> (hr :Int32, objeto :Mestre);
  # Ours, beside the objects above: the suite's data services of the server's machine, for
  # desktops that keep no suite database of their own.
  suite @5 () -> (suite :Suite);
}

interface Extrato {
  buscaApenasPonteirosMovimento @0 (iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, iTamanho :Int32, plPonteiros :List(Int32), nulos :UInt32)
      -> (hr :Int32, plPonteiros :List(Int32));
  buscaQuantidadeMovimento @1 (iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, iQuantidade :Int32, nulos :UInt32)
      -> (hr :Int32, iQuantidade :Int32);
  buscaRegistrosMovimento @2 (iFilial :UInt16, iConta :UInt16, lTamanho :Int32, pListaPosicao :List(Int32), pListaRegExtratops :Data, nulos :UInt32)
      -> (hr :Int32, pListaRegExtratops :Data);
  exclui @3 (lPosicao :Int32)
      -> (hr :Int32);
  grava @4 (lPosicaoIn :Int32, regExtratops :Data, lNumeroSessao :Int32, lPosicaoOut :Int32, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32);
  inicializa @5 (bsName :Text, iUsuario :UInt16, lNumeroSessao :Int32)
      -> (hr :Int32);
  finaliza @6 ()
      -> (hr :Int32);
  inicializaExtrato @7 (iConta :UInt16, iFilial :UInt16)
      -> (hr :Int32);
  buscaQuantidadeFiliais @8 (iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  le @9 (lPosicao :Int32, pRegExtratops :Data, nulos :UInt32)
      -> (hr :Int32, pRegExtratops :Data);
  buscaQuantidadeContas @10 (iFilial :UInt16, iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  buscaPonteirosFilial @11 (iTamanho :UInt16, pListaIndexFilialps :Data, nulos :UInt32)
      -> (hr :Int32, pListaIndexFilialps :Data);
  buscaPonteirosConta @12 (iFilial :UInt16, iTamanho :UInt16, pListaIndexContaps :Data, nulos :UInt32)
      -> (hr :Int32, pListaIndexContaps :Data);
  getSaldo @13 (iConta :UInt16, iMesAno :UInt16, iFilial :UInt16, vSaldoAnterior :Int64, vSaldoAtual :Int64, nulos :UInt32)
      -> (hr :Int32, vSaldoAnterior :Int64, vSaldoAtual :Int64);
  getQuantidadeSaldos @14 (iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  getSaldos @15 (iQuantidade :UInt16, pRegSaldos :Data, nulos :UInt32)
      -> (hr :Int32, pRegSaldos :Data);
  setSaldo @16 (iConta :UInt16, iMesAno :UInt16, iFilial :UInt16, vSaldoAnterior :Int64, vSaldoAtual :Int64)
      -> (hr :Int32);
  buscaConciliacao @17 (bsModo :Text, bsModoExt :Text, iDataIni :UInt16, iDataFim :UInt16, iDataLimite :UInt16, iPonteiroBanco :UInt16, iFilial :UInt16, nulos :UInt32)
      -> (hr :Int32, extratos :Data, tesouraria :Data);
  processaConciliacaoAutomatica @18 (iDataIni :UInt16, iDataFim :UInt16, iDataLimite :UInt16, iPonteiroBanco :UInt16, iFilial :UInt16, cVerificarDocumento :UInt8, iExtratosRestantes :Int32, nulos :UInt32)
      -> (hr :Int32, iExtratosRestantes :Int32);
  processaConciliacaoManual @19 (lQtdExtratos :Int32, pRegExtrato :Data, lQtdTesouraria :Int32, pRegTesouraria :Data, iPonteiroBanco :UInt16, nulos :UInt32)
      -> (hr :Int32);
  processaLancamentosAutomaticos @20 (iDataIni :UInt16, iDataFim :UInt16, iDataLimite :UInt16, iPonteiroBanco :UInt16, iFilial :UInt16)
      -> (hr :Int32);
  getUltimoNrConciliacao @21 (iPonteiroBanco :UInt16, lNrConciliacao :UInt32, nulos :UInt32)
      -> (hr :Int32, lNrConciliacao :UInt32);
  salvaArqNumConciliacao @22 (iPonteiroBanco :UInt16, lNrConciliacao :UInt32)
      -> (hr :Int32);
  buscaApenasPonteirosMovimentoEx @23 (iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, lTamanho :Int32, plPonteiros :Data, nulos :UInt32)
      -> (hr :Int32, plPonteiros :Data);
  buscaRegistrosMovimentoEx @24 (iFilial :UInt16, iConta :UInt16, lTamanho :Int32, plPonteiros :Data, pListaRegExtratops :Data, nulos :UInt32)
      -> (hr :Int32, pListaRegExtratops :Data);
  gravaEx @25 (iFilial :UInt16, iConta :UInt16, lPosicaoIn :Int32, regExtratops :Data, lNumeroSessao :Int32, lPosicaoOut :Int32, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32);
  enviaArquivo @26 (nomeArquivo :Text, dadosArquivo :Data)
      -> (hr :Int32);
  getSaldoConta @27 (iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, vSaldo :Int64, nulos :UInt32)
      -> (hr :Int32, vSaldo :Int64);
  getChave @28 (pRegTabelaps :Data, nulos :UInt32)
      -> (hr :Int32, pRegTabelaps :Data);
  gravaConcCN @29 (regConcCNps :Data)
      -> (hr :Int32);
  buscaConcCN @30 (bsConcCN :Text, iDataIni :UInt16, iDataFim :UInt16, nulos :UInt32)
      -> (hr :Int32, bsConcCN :Text);
  excluiConcCN @31 (regConcCNps :Data)
      -> (hr :Int32);
  # Ours, beside the methods above (ITQCL_ExtratoLote): lQuantidade new entries, one after the
  # other in regExtratops, each with its result and record number.
  gravaLote @32 (iFilial :UInt16, iConta :UInt16, lQuantidade :Int32, regExtratops :Data, lNumeroSessao :Int32)
      -> (hr :Int32, resultados :List(Int32), posicoes :List(Int32));
  # Ours, beside the methods above: a manual reconciliation group larger than one call carries
  # (processaConciliacaoManual's arguments without its lists), gathered on the server in parts
  # and written when the group is concluded.
  abreGrupoManual @33 (lQtdExtratos :Int32, lQtdTesouraria :Int32, iPonteiroBanco :UInt16, nulos :UInt32)
      -> (hr :Int32, grupo :GrupoManual);
}

interface Conciliacao {
  inicializa @0 (bsNome :Text, iUsuario :UInt16, lNumeroSessao :Int32)
      -> (hr :Int32);
  finaliza @1 ()
      -> (hr :Int32);
  concilia @2 (iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, iQtdLan :UInt16, iQtdMov :UInt16, nulos :UInt32)
      -> (hr :Int32, iQtdLan :UInt16, iQtdMov :UInt16);
  buscaMovimentoConciliado @3 (lTamanho :Int32, pListaExtrato :Data, nulos :UInt32)
      -> (hr :Int32, pListaExtrato :Data);
  buscaLancamentosConciliados @4 (lTamanho :Int32, pListaLancamentos :Data, nulos :UInt32)
      -> (hr :Int32, pListaLancamentos :Data);
  geraRelatorioConciliacao @5 (bsArquivoTexto :Text, bsNomeEmpresa :Text, bsArquivoSelecionado :Text, iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, bImprimirTotalizacao :Int32, cSituacao :UInt8, bPeriodoAnterior :Int32, bEntradasTotal :Int32)
      -> (hr :Int32);
  geraRelatorioConcClientes @6 (bArquivoTmp :Text, bRelatorio :Text, bRazaoSocial :Text, iDataInferiorPeriodo :UInt16, iDataSuperiorPeriodo :UInt16, cTipo :UInt16, bConciliarPeriodoAnterior :Int32, lSituacao :Int32, bOrdemAlfabetica :Int32, bOrdenarNumDocto :Int32, nulos :UInt32)
      -> (hr :Int32, bRelatorio :Text);
  geraRelatorioExtrato @7 (bsArquivoTexto :Text, bsNomeEmpresa :Text, bsArquivoSelecionado :Text, iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16)
      -> (hr :Int32);
  geraRelatorioConcTesouraria @8 (bsArquivoTexto :Text, bsNomeEmpresa :Text, bsArquivoSelecionado :Text, iFilial :UInt16, iConta :UInt16, iDataIni :UInt16, iDataFin :UInt16, bImprimirTotalizacao :Int32, cSituacao :UInt8, bPosteriorDataFinal :Int32, bSomenteResumo :Int32, bResumoSimplificado :Int32, bExtratoPosterior :Int32)
      -> (hr :Int32);
  # Ours, beside the methods above (ITQCL_RelatorioArquivo): up to lTamanho bytes of the file
  # bsNome of the server's "Relatorios" folder from byte lDeslocamento on, and the file's size.
  leArquivoRelatorio @9 (bsNome :Text, lDeslocamento :Int64, lTamanho :Int32)
      -> (hr :Int32, dados :Data, lTotal :Int64);
  # Ours too: removes the file bsNome of the server's "Relatorios" folder when it is a report file
  # written under a temporary name, once the client has copied it.
  removeArquivoRelatorio @10 (bsNome :Text)
      -> (hr :Int32);
}

interface PropriedadesCBN {
  buscaQuantidadeHistoricos @0 (iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  buscaApenasPonteirosHistoricos @1 (iTamanho :Int32, plPonteiros :List(Int32), nulos :UInt32)
      -> (hr :Int32, plPonteiros :List(Int32));
  buscaRegistrosHistorico @2 (lTamanho :Int32, pListaPosicao :List(Int32), pListaRegExtHisps :Data, nulos :UInt32)
      -> (hr :Int32, pListaRegExtHisps :Data);
  inicializa @3 (bsNome :Text, iUsuario :UInt16, lNumeroSessao :Int32)
      -> (hr :Int32);
  grava @4 (lPosicaoIn :Int32, regExtHisps :Data, lNumeroSessao :Int32, lPosicaoOut :Int32, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32);
  lePropriedade @5 (bVerificarPositivos :Int32, nulos :UInt32)
      -> (hr :Int32, bVerificarPositivos :Int32);
  gravaPropriedade @6 (bVerificarPositivos :Int32)
      -> (hr :Int32);
  exclui @7 (lPosicao :Int32)
      -> (hr :Int32);
  finaliza @8 ()
      -> (hr :Int32);
}

interface ImportacaoCBN {
  inicializa @0 ()
      -> (hr :Int32);
  finaliza @1 ()
      -> (hr :Int32);
  buscaApenasPonteirosLayFixo @2 (lPosLeiaute :Int32, iTamanho :Int32, plPonteiros :List(Int32), nulos :UInt32)
      -> (hr :Int32, plPonteiros :List(Int32));
  buscaQuantidadeCamposLayFixo @3 (lPosLeiaute :Int32, iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  buscaRegistrosLayFixo @4 (lPosLeiaute :Int32, lTamanho :Int32, pListaPosicao :List(Int32), pListaRegLayFixops :Data, nulos :UInt32)
      -> (hr :Int32, pListaRegLayFixops :Data);
  exclui @5 (lPosicao :Int32)
      -> (hr :Int32);
  grava @6 (lPosLeiaute :Int32, lPosicaoIn :Int32, regLayFixops :Data, lPosicaoOut :Int32, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32);
  le @7 (lPosicao :Int32, pRegLayFixops :Data, nulos :UInt32)
      -> (hr :Int32, pRegLayFixops :Data);
  gravaNomeLeiaute @8 (lPosicaoIn :Int32, regExtNomeps :Data, lPosicaoOut :Int32, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32);
  buscaQuantidadeLeiautes @9 (iQuantidade :UInt16, nulos :UInt32)
      -> (hr :Int32, iQuantidade :UInt16);
  buscaApenasPonteirosLeiaute @10 (iTamanho :Int32, plPonteiros :List(Int32), nulos :UInt32)
      -> (hr :Int32, plPonteiros :List(Int32));
  buscaRegistrosLeiaute @11 (lTamanho :Int32, pListaPosicao :List(Int32), pListaRegExtNomeps :Data, nulos :UInt32)
      -> (hr :Int32, pListaRegExtNomeps :Data);
  leLeiaute @12 (lPosicao :Int32, pRegExtNomeps :Data, nulos :UInt32)
      -> (hr :Int32, pRegExtNomeps :Data);
  excluiLeiaute @13 (lPosicao :Int32)
      -> (hr :Int32);
  existeLayout @14 (bsCodigo :Text, lPosicaoOut :Int32, pRegExtratops :Data, nulos :UInt32)
      -> (hr :Int32, lPosicaoOut :Int32, pRegExtratops :Data);
}

interface Mestre {
  inicializa @0 (bsNome :Text, iUsuario :UInt16, lNumeroSessao :Int32)
      -> (hr :Int32);
  finaliza @1 ()
      -> (hr :Int32);
  gravaFormatoData @2 (cFormatoData :UInt8)
      -> (hr :Int32);
  gravaHisCCF @3 (regCCF :Data, nulos :UInt32)
      -> (hr :Int32, regCCF :Data);
  le @4 (regMes :Data, nulos :UInt32)
      -> (hr :Int32, regMes :Data);
  gravaPropTesBan @5 (iQtde :UInt16, regMovimentos :Data, nulos :UInt32)
      -> (hr :Int32);
  buscaQuantProTesBan @6 (iQtdTesBan :UInt16, nulos :UInt32)
      -> (hr :Int32, iQtdTesBan :UInt16);
  buscaRegistrosTesBan @7 (iQtde :UInt16, regMovimentos :Data, nulos :UInt32)
      -> (hr :Int32, regMovimentos :Data);
  grava @8 (regMestre :Data)
      -> (hr :Int32);
}

# Ours: one manual reconciliation group being gathered (Extrato.abreGrupoManual). Each part
# carries the next statement and treasury entries of the group, at most one call's list of each;
# concluding writes the group as processaConciliacaoManual does with the whole lists. A group
# never concluded is dropped with its capability.
interface GrupoManual {
  acrescenta @0 (pRegExtrato :Data, pRegTesouraria :Data)
      -> (hr :Int32);
  conclui @1 ()
      -> (hr :Int32);
}

# The suite's data services on the wire (ours): each object is created empty and answers
# E_UNEXPECTED to every call but inicializa until an inicializa succeeds. Records travel as their
# packed bytes, texts of the suite's records (Windows-1252) as bytes, texts the suite gives in
# UTF-8 as Text.
interface Suite {
  criaFilial @0 () -> (hr :Int32, objeto :SuiteFilial);
  criaPlano @1 () -> (hr :Int32, objeto :SuitePlano);
  criaBancos @2 () -> (hr :Int32, objeto :SuiteBancos);
  criaParametros @3 () -> (hr :Int32, objeto :SuiteParametros);
  criaHistorico @4 () -> (hr :Int32, objeto :SuiteHistorico);
  criaPermissaoHistorico @5 () -> (hr :Int32, objeto :SuitePermissaoHistorico);
  criaTesouraria @6 () -> (hr :Int32, objeto :SuiteTesouraria);
  criaItensTesouraria @7 () -> (hr :Int32, objeto :SuiteItensTesouraria);
  criaSessoes @8 () -> (hr :Int32, objeto :SuiteSessoes);
  criaUsuario @9 () -> (hr :Int32, objeto :SuiteUsuario);
  # The companies of the server machine registered for the module (the value names a company's
  # key holds, e.g. "CL"), by name, in its hive's order.
  empresasDoModulo @10 (modulo :Text) -> (hr :Int32, empresas :List(Text));
  # The import lock of one of those companies (ICompanyImportLock), taken without waiting and
  # held while the capability lives: S_FALSE, and `quem` says which process holds it, while
  # another import does.
  travaImportacao @11 (bsEmpresa :Text) -> (hr :Int32, quem :Text, trava :TravaImportacao);
  criaComplementos @12 () -> (hr :Int32, objeto :SuiteComplementos);
  # The report models of the server's installation (IReportModels): their names, and one model's
  # bytes by its plain name (nothing but a model's).
  listaModelos @13 () -> (hr :Int32, nomes :List(Text));
  leModelo @14 (nome :Text) -> (hr :Int32, dados :Data);
}

# ITQCN_Filial.
interface SuiteFilial {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  readParameters @1 () -> (hr :Int32, reg :Data);
  countBranches @2 () -> (hr :Int32, n :UInt16);
  le @3 (iFilial :UInt16) -> (hr :Int32, reg :Data);
  companyPeriod @4 () -> (hr :Int32, iDataInicio :UInt16, iDataFim :UInt16);
}

# ITQDF_Plano.
interface SuitePlano {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  le @1 (lConta :UInt32) -> (hr :Int32, reg :Data);
  existe @2 (codigo :Data) -> (hr :Int32, lConta :UInt32, reg :Data);
  listAccounts @3 (iCaracteristica :Int32, bsTipos :Data) -> (hr :Int32, contas :List(Int32));
}

# IBankAccounts.
interface SuiteBancos {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32, cModo :UInt8)
      -> (hr :Int32);
  le @1 (lConta :UInt32, campos :UInt32)
      -> (hr :Int32, cCodigoBanco :Data, cAgencia :Data, cNumeroConta :Data, iQtdFiliais :UInt16,
          filiais :List(UInt16));
}

# ICompanyParameters.
interface SuiteParametros {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  periodStart @1 () -> (hr :Int32, iData :UInt16);
  periodEnd @2 () -> (hr :Int32, iData :UInt16);
  refresh @3 () -> (hr :Int32);
  readCompany @4 () -> (hr :Int32, reg :Data);
  fourDigitYear @5 () -> (hr :Int32, bAnoQuatroDigitos :Int32);
  permission @6 () -> (hr :Int32, bPermissao :Int32);
}

# ITQCN_Historico. The walk's state (the names read by abreEspecial, the selected history) is the
# server object's.
interface SuiteHistorico {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  le @1 (iHistorico :UInt16) -> (hr :Int32, reg :Data);
  getQuantidadeHistoricos @2 () -> (hr :Int32, n :Int32);
  selectHistory @3 (i :Int32) -> (hr :Int32);
  abreEspecial @4 () -> (hr :Int32);
  leEspecial @5 (i :Int32) -> (hr :Int32);
  getNome @6 () -> (hr :Int32, bsNome :Text);
  fechaEspecial @7 () -> (hr :Int32);
}

# IHistoryPermissions. The call names how many codes its caller takes; the answer holds exactly
# that many.
interface SuitePermissaoHistorico {
  inicializa @0 (bsEmpresa :Text) -> (hr :Int32);
  restrictedHistories @1 (iUsuario :UInt16, quantidade :UInt32) -> (hr :Int32, codigos :List(Int16));
}

# ITreasury. The last query's result is the server object's.
interface SuiteTesouraria {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  buscaComplementoLancamento @1 (lPosicaoReg :Int32, iMesAno :UInt16)
      -> (hr :Int32, reg :Data, bsComplemento :Text);
  buscaQuantidadeLancamentos @2 (filtro :Data, bsBancos :Data, lReservado :Int32)
      -> (hr :Int32, lQuantidade :Int32);
  buscaApenasPonteirosLancamentos @3 (lQuantidade :Int32, ponteiros :Data, nulos :UInt32)
      -> (hr :Int32, ponteiros :Data);
  buscaRegistrosLancamentos @4 (lQuantidade :Int32, ponteiros :Data, registros :Data, nulos :UInt32)
      -> (hr :Int32, registros :Data);
  gravaConciliacao @5 (iMesAno :UInt16, lPosicaoReg :Int32, lMarca :Int32, lNumero :Int32,
                       lOrigem :Int32, cLado :UInt8, iDataDisponibilidade :UInt16)
      -> (hr :Int32);
}

# ITreasuryItems. The items counted last are the server object's.
interface SuiteItensTesouraria {
  inicializa @0 (bsEmpresa :Text, iUsuario :UInt16, lNumeroSessao :Int32) -> (hr :Int32);
  readItem @1 (lChave :Int32, iMesAno :UInt16) -> (hr :Int32, item :Data, bsComplemento :Text);
  countItems @2 (iMesAno :UInt16, lPosicaoReg :Int32) -> (hr :Int32, n :UInt16);
  readItems @3 (n :UInt16, itens :Data, nulos :UInt32) -> (hr :Int32, itens :Data);
}

# IUserSessions.
interface SuiteSessoes {
  inicializa @0 (bsEmpresa :Text) -> (hr :Int32);
  startSession @1 (iUsuario :UInt16) -> (hr :Int32, lNumeroSessao :Int32);
  endSession @2 (lNumeroSessao :Int32) -> (hr :Int32);
  writeUsageLog @3 (reg :Data, lPosicao :Int32) -> (hr :Int32, lPosicaoNova :Int32);
}

# ITQCN_Usuario. Its initialisation record names the company as the suite's records do
# (Windows-1252, or UTF-8).
interface SuiteUsuario {
  inicializa @0 (reg :Data) -> (hr :Int32);
  activeBranches @1 (iUsuario :UInt16) -> (hr :Int32, tabela :Data);
  readUser @2 (iUsuario :UInt16)
      -> (hr :Int32, sNome :Text, bSupervisor :Bool, acessos :List(UInt16));
}

# A company's import lock held in the server (Suite.travaImportacao): released with the capability.
interface TravaImportacao {}

# IEntryComplements, for a company the server lists (Suite.empresasDoModulo); texts as stored.
interface SuiteComplementos {
  inicializa @0 (bsEmpresa :Text) -> (hr :Int32);
  readComplement @1 (iMesAno :UInt16, lComplemento :UInt32) -> (hr :Int32, texto :Data);
}
