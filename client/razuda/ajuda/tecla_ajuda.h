// The client's context help: F1 anywhere opens the user's guide at the page of the window,
// dialog or pane in use, and "Ajuda > Conteúdo" opens its first page.
#pragma once

class QMenu;
class QWidget;

// Makes F1 open the guide in every window of the application (once is enough).
void InstalaAjudaF1();

// Adds "Conteúdo" to the "Ajuda" menu of `janela`.
void AdicionaConteudoAjuda(QMenu* ajuda, QWidget* janela);
