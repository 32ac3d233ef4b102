// The page that stands in for a panel page that failed to load or did not answer in time. It says it is ready, so
// that it shows, and offers to load the page again. It serves the panel ("crossterminal.common") and the child view
// beside it, whose script object has methods of its own.
'use strict';

const CHILD_PAGE = '../../../../default/html/crossterminal/childContainer.html';

// Whose page this one stands in for, known once the page has said it is ready.
const owner = kvelka.ready.then(() => kvelka.call('crossterminal.common.pageReady', {}).then(
    () => 'panel',
    () => kvelka.call('setPageReady').then(() => 'child', () => 'child')));

function retry() {
    owner.then(which => {
        if (which === 'child')
            location.href = CHILD_PAGE;
        else
            kvelka.call('crossterminal.common.reloadUrl', {});
    });
}

document.getElementById('retry').addEventListener('click', retry);
document.addEventListener('keydown', event => {
    if (event.key === 'F5') {
        retry();
        event.preventDefault();
    }
});
document.getElementById('retry').focus();
