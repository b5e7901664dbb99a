// The client's command identifiers (menus, toolbars and shortcuts carry them).
#pragma once

namespace comando {
inline constexpr int kAbrirEmpresa = 32771;
inline constexpr int kFecharEmpresa = 32772;
inline constexpr int kImportar = 32773;
inline constexpr int kIncluir = 32776;
inline constexpr int kAlterar = 32777;
inline constexpr int kExcluir = 32778;
inline constexpr int kLimpar = 32779;
inline constexpr int kBarraFuncoes = 32780;
inline constexpr int kBarraPadrao = 32781;
inline constexpr int kConfigurarLista = 32782;
inline constexpr int kLocalizar = 32783;
inline constexpr int kAtualizar = 32784;
inline constexpr int kConciliar = 32789;
inline constexpr int kRelatorioConciliacao = 32791;
inline constexpr int kPropriedadesConciliacao = 32794;
inline constexpr int kExtratosBancarios = 32796;
inline constexpr int kLeiautes = 32797;
inline constexpr int kImprimir = 32802;
inline constexpr int kSaldoExtrato = 32803;
// The "Funções" toolbar's button for the same dialog.
inline constexpr int kSaldoExtratoBarra = 32804;
inline constexpr int kConsultaConciliacao = 32806;
inline constexpr int kFiltro = 32809;
inline constexpr int kConfigurarArvore = 32813;
inline constexpr int kBarraFerramentas = 59392;
// Reports beside the bank reconciliation's, in the same menu.
inline constexpr int kRelatorioExtrato = 32820;
inline constexpr int kRelatorioTesouraria = 32821;
inline constexpr int kRelatorioClientes = 32822;
inline constexpr int kRelatorioFornecedores = 32823;
inline constexpr int kSobre = 57664;
}  // namespace comando
