// The report and reconciliation-properties commands of the main window. Each report command asks
// for the report's model and what to do with it (view or print), then for the report's
// parameters, runs the report on the server and shows it in the report viewer; a report with
// nothing to print gives message 5831 instead. `dono` owns the dialogs and the viewer.
#pragma once

class CRAZUDADoc;
class QWidget;

// "Conciliação Bancária..." (32791): the bank reconciliation report (CBN) of one account.
void RelatorioConciliacao(CRAZUDADoc* doc, QWidget* dono);
// The statement report (EXT) of one account.
void RelatorioExtrato(CRAZUDADoc* doc, QWidget* dono);
// The treasury and statement pending-items report (CBT) of one account.
void RelatorioTesouraria(CRAZUDADoc* doc, QWidget* dono);
// The customer (COC) or supplier (COF) reconciliation report.
void RelatorioClientes(CRAZUDADoc* doc, QWidget* dono, bool fornecedores);
// "Propriedades" → "Conciliação..." (32794): the statement history codes and the positive-values
// option.
void PropriedadesConciliacao(CRAZUDADoc* doc, QWidget* dono);
