#pragma once

class PageHost;

// The page "Артикулы-Тарифы": the articles valid in the working month (Grid_Artikul), the
// article window in its four modes (buttons, Enter and Insert), ending an article on 31.10.2010,
// sorting by a column title, and under the grid the article's group and bonus group.
void attachArticlesPage(PageHost& host);
